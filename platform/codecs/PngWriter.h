#pragma once

#include <QByteArray>

#include "platform/image/Bitmap.h"

// The bitmap as PNG bytes: 8-bit RGB, its pixels as they are (a bitmap holds no transparency).
// Made for handing a picture to another program at once, so it is written with the fastest
// real compression rather than the smallest. Raises the platform error when it cannot be made.
QByteArray WritePng(const TBitmap& bitmap);
