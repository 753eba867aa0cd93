#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file, opened read-only.
QByteArray ReadWholeFile(const QString& path);

// Replaces the file with `bytes` through a temporary file that is renamed over it at the end,
// so a failed write leaves the former file as it was.
void WriteWholeFile(const QString& path, const QByteArray& bytes);
