#pragma once

#include "platform/image/Bitmap.h"

// The about box's picture, 128 x 128 at 24 bits: four black squares in a two-by-two grid, split
// by a white cross three pixels wide, with a white line one pixel wide along the top and left.
TBitmap AboutPicture();
