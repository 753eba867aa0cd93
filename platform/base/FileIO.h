#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

// A regular file opened read-only. Anything else (a FIFO, a device, a socket, a folder) is
// refused with the message a file that cannot be opened gets, and without waiting for it: a
// FIFO with no writer would block the opening for good.
std::unique_ptr<QFile> OpenRegularFile(const QString& path);

// The whole content of a regular file, opened as above.
QByteArray ReadWholeFile(const QString& path);

// The next `size` bytes of an open file; the error a file that cannot be read gets when fewer
// are there.
QByteArray ReadFileBytes(QFile& file, qint64 size);

// Replaces the file with `bytes` through a temporary file that is renamed over it at the end,
// so a failed write leaves the former file as it was.
void WriteWholeFile(const QString& path, const QByteArray& bytes);
