#pragma once

#include <QString>

#include "platform/image/Bitmap.h"

// The picture of a JPEG or BMP file, read whole before anything is decoded. Only a regular file
// is read, and a large one only once its header shows a picture that could need its size. A
// file that cannot be opened, read or decoded throws the platform's error naming the file and
// the reason.
TBitmap ReadJpegFile(const QString& path);
// A file of no bytes gives an empty bitmap.
TBitmap ReadBmpFile(const QString& path);
