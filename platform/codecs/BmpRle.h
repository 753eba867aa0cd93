#pragma once

#include <QByteArray>
#include <QImage>

#include "platform/codecs/BmpHeaders.h"

// Expands the BI_RLE8 or BI_RLE4 stream of `file` into `image`, an Indexed8 image of the
// layout's size already filled with index 0: pixels the stream skips keep it.
void DecodeRle(const QByteArray& file, const TBmpLayout& layout, QImage& image);
