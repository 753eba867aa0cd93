#pragma once

#include <QImage>
#include <QtGlobal>
#include <climits>

// Images are held uncompressed, so what the program can open is bounded by memory, not by the
// size of the file that describes the image: a few header bytes can claim gigabytes of pixels.
inline constexpr qint64 kMaxImagePixels = qint64(1) << 28;  // 256 megapixels, 1 GiB at 32 bits

// Qt addresses a row's bits with an int, so the widest image it can hold shrinks with the depth.
// Any Clip may end up in 32-bit pixels (a paste, a drawing on it), so that depth sets the widest
// picture the program opens.
inline constexpr qint64 kMaxImageWidth = (qint64(INT_MAX) - 31) / 32;

// Refuses a width and height the program cannot hold, before anything is allocated for them.
void CheckImageSize(qint64 width, qint64 height, qint64 maxPixels = kMaxImagePixels);

// A QImage of that size, or the platform's error when the size is refused or the memory for it
// cannot be had.
QImage AllocateImage(qint64 width, qint64 height, QImage::Format format,
                     qint64 maxPixels = kMaxImagePixels);
