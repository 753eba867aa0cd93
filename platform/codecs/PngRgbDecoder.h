#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "platform/codecs/PngChunks.h"
#include "platform/image/ImageLimits.h"

// The PNG files screenshots and image editors put on the clipboard are nearly always 8-bit RGB
// or RGBA, not interlaced. Those are decoded here with libdeflate, whose inflate is twice as
// fast as zlib's, which libpng and libspng are tied to. Nothing when the file is of another kind,
// for a general decoder to take; the platform's error when it is of this kind but its size is
// refused or its pixels are damaged. Memory taken is returned however decoding ends.
std::optional<QImage> DecodeRgbPng(const TPngChunks& png, qint64 maxPixels = kMaxImagePixels);
