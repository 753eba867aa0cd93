#pragma once

#include <QImage>
#include <QtGlobal>

// Images are held uncompressed, so what the program can open is bounded by memory, not by the
// size of the file that describes the image: a few header bytes can claim gigabytes of pixels.
inline constexpr qint64 kMaxImagePixels = qint64(1) << 28;  // 256 megapixels, 1 GiB at 32 bits

// Refuses a width and height the program cannot hold, before anything is allocated for them.
void CheckImageSize(qint64 width, qint64 height, qint64 maxPixels = kMaxImagePixels);

// A QImage of that size, or the platform's error when the size is refused or the memory for it
// cannot be had.
QImage AllocateImage(qint64 width, qint64 height, QImage::Format format,
                     qint64 maxPixels = kMaxImagePixels);
