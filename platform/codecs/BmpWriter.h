#pragma once

#include <QByteArray>

#include "platform/image/Bitmap.h"

// Encodes a bitmap as a BMP file at its own depth: a 40-byte info header, a colour table up to
// 8 bits, rows bottom-up. A bitmap still holding the bytes it was read from gets them back.
// An empty bitmap gives no bytes, which reads back as an empty bitmap.
QByteArray WriteBmp(const TBitmap& bitmap);
