/*
 * Exercises TBitmap's sharing on assignment, its clearing and its border flood fill, reading
 * results back through Image().
 */
#include <gtest/gtest.h>

#include "platform/image/Bitmap.h"

TEST(Bitmap, AssignSharesUntilOneChanges) {
    TBitmap original;
    original.SetBlank(4, 4);
    TBitmap copy;
    copy.Assign(original);
    copy.FillRect(QRect(0, 0, 4, 4), clBlack);
    // Painting the copy must detach it first, or the original would turn black too.
    EXPECT_EQ(original.Image().pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(copy.Image().pixel(1, 1), qRgb(0, 0, 0));
}

TEST(Bitmap, ClearEmptiesTheBitmap) {
    TBitmap bitmap;
    bitmap.SetBlank(3, 2);
    EXPECT_FALSE(bitmap.Empty());
    bitmap.Clear();
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
}

TEST(Bitmap, FloodFillStopsAtTheBorderColour) {
    // A red wall splits the bitmap: the fill from the left stays on the left.
    TBitmap bitmap;
    bitmap.SetBlank(9, 5);
    const TColor red = RGBToColor(255, 0, 0);
    bitmap.FillRect(QRect(4, 0, 1, 5), red);
    bitmap.FloodFillBorder(0, 0, red, red);
    // (3, 4) is the far corner of the left part and (5, 0) lies just beyond the wall at x = 4.
    EXPECT_EQ(bitmap.Image().pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.Image().pixel(5, 0), qRgb(255, 255, 255));
}

TEST(Bitmap, FloodFillCrossesPixelsAlreadyInTheFillColour) {
    TBitmap bitmap;
    bitmap.SetBlank(5, 1);
    const TColor green = RGBToColor(0, 255, 0);
    bitmap.FillRect(QRect(1, 0, 1, 1), green);
    // Only the border colour, black here, stops the fill. The green pixel at x = 1 must not, or x
    // = 4 would stay white.
    bitmap.FloodFillBorder(0, 0, clBlack, green);
    EXPECT_EQ(bitmap.Image().pixel(4, 0), qRgb(0, 255, 0));
}
