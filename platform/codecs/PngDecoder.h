#pragma once

#include <QByteArray>
#include <QImage>

#include "platform/image/ImageLimits.h"

// Decodes a PNG file's bytes into a 32-bit image (QImage::Format_RGB32, transparent parts
// flattened over white),
// any colour type and bit depth. The size is checked against the limit before the pixels are
// allocated; a damaged or truncated file raises the platform's error with the decoder's reason.
QImage DecodePng(const QByteArray& file, qint64 maxPixels = kMaxImagePixels);
