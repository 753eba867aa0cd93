#pragma once

#include "platform/image/Bitmap.h"

// Drawing one bitmap into a new one, as a canvas's StretchDraw and Draw do. Both raise the
// platform's error, before allocating anything large, when the result could not be held.

// A new 24-bit bitmap of width x height with `source` stretched over the whole of it. Reduction
// averages the pixels each target pixel covers, so a reduced photograph keeps its detail.
TBitmap StretchedBitmap(const TBitmap& source, int width, int height);

// A new bitmap holding cols x rows whole copies of `tile`, edge to edge.
TBitmap TiledBitmap(const TBitmap& tile, int cols, int rows);

// A copy of `source` sampled down to fit `longestSide` on its longer side, with its aspect kept:
// cheap even for a large picture, and enough to draw a thumbnail from. A picture that already
// fits comes back as it is.
TBitmap ReducedBitmap(const TBitmap& source, int longestSide);
