#pragma once

#include <QByteArray>

#include "platform/image/Bitmap.h"
#include "platform/image/ImageLimits.h"

// Decodes a JPEG file with libjpeg's defaults into a 24-bit bitmap; grayscale, CMYK and YCCK
// files are converted to RGB. libjpeg's errors become the platform's error with its message.
TBitmap DecodeJpeg(const QByteArray& file, qint64 maxPixels = kMaxImagePixels);

// Encodes a bitmap as a baseline JFIF file, 4:2:0, with the floating-point DCT at `quality`:
// the bytes `cjpeg -quality <quality> -dct float -baseline` gives for the same pixels.
QByteArray EncodeJpeg(const TBitmap& bitmap, int quality = 90);
