#pragma once

#include <QByteArray>

#include "platform/image/Bitmap.h"
#include "platform/image/ImageLimits.h"

// Decodes a whole BMP file. The bitmap keeps the file's depth, palette and 16-bit masks, and
// an RLE file's bytes so that it can be written back as it was. No bytes give an empty bitmap;
// anything malformed throws the platform's error.
TBitmap ReadBmp(const QByteArray& file, qint64 maxPixels = kMaxImagePixels);
