#pragma once

#include <QByteArray>
#include <QtGlobal>

// What a picture file's first bytes say about the largest file that picture could need, so a
// file far larger is refused before the rest of it is read. Both throw the platform's error when
// the first bytes hold no header that can be read.

// A JPEG file stores at most a few bits per sample; four bytes per sample is about three times
// what pure noise takes at the highest quality without subsampling.
qint64 LargestJpegFile(const QByteArray& head);

// A BMP file holds its rows as they are, or run-length coded at no more than two bytes a pixel.
qint64 LargestBmpFile(const QByteArray& head);
