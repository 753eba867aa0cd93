/*
 * Checks how TImage fits a picture into a 139 x 139 box when Stretch and Proportional are both
 * set. The rectangle from DrawnRect is checked by itself first; then the widget is rendered onto a
 * background of a known colour, so that pixels it did not paint can be told from those it did.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Image.h"

namespace {

struct DisplayCase {
    int width;
    int height;
    QSize drawn;
};

class ProportionalDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ProportionalDisplay, FitsTheBoxFromTheTopLeftCorner) {
    const DisplayCase& c = GetParam();
    TImage thumbnail;
    thumbnail.resize(139, 139);
    thumbnail.Stretch = true;
    thumbnail.Proportional = true;
    TBitmap picture;
    picture.SetBlank(c.width, c.height);
    thumbnail.SetPicture(picture);
    EXPECT_EQ(thumbnail.DrawnRect(), QRect(QPoint(0, 0), c.drawn));
}

// The longer side fills the box and the other is scaled and rounded down: 50 x 20 gives 139 * 20 /
// 50 = 55.6, so 55, and 400 x 300 gives 104.25, so 104.
INSTANTIATE_TEST_SUITE_P(Thumbnails, ProportionalDisplay,
                         ::testing::Values(DisplayCase{50, 20, {139, 55}},  // enlarged
                                           DisplayCase{20, 50, {55, 139}},
                                           DisplayCase{300, 300, {139, 139}},
                                           DisplayCase{1, 1, {139, 139}},
                                           DisplayCase{400, 300, {139, 104}}));

}  // namespace

TEST(Image, EmptyPictureDrawsNothing) {
    TImage thumbnail;
    thumbnail.resize(139, 139);
    thumbnail.Stretch = true;
    thumbnail.Proportional = true;
    EXPECT_TRUE(thumbnail.DrawnRect().isEmpty());
}

TEST(Image, PaintsTheScaledPictureAndLeavesTheRestUnpainted) {
    TImage thumbnail;
    thumbnail.resize(139, 139);
    thumbnail.Stretch = true;
    thumbnail.Proportional = true;
    TBitmap picture;
    picture.SetBlank(400, 300);
    picture.FillRect(QRect(0, 0, 400, 300), RGBToColor(255, 0, 0));
    thumbnail.SetPicture(picture);
    QImage shown(139, 139, QImage::Format_RGB32);
    shown.fill(Qt::blue);
    // Empty render flags leave out the widget's own background, which could otherwise cover the
    // blue.
    thumbnail.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    // The drawn height is 104, so row 103 is the last painted one and row 104 must still be blue.
    EXPECT_EQ(shown.pixel(138, 103), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(138, 104), qRgb(0, 0, 255));
}

TEST(Image, AReducedLargePictureKeepsItsColoursAndTheirPlaces) {
    TImage thumbnail;
    thumbnail.resize(139, 139);
    thumbnail.Stretch = true;
    thumbnail.Proportional = true;
    TBitmap picture;
    picture.SetBlank(6000, 4000);
    picture.FillRect(QRect(0, 0, 3000, 4000), RGBToColor(255, 0, 0));
    picture.FillRect(QRect(3000, 0, 3000, 4000), RGBToColor(0, 0, 255));
    thumbnail.SetPicture(picture);
    QImage shown(139, 139, QImage::Format_RGB32);
    shown.fill(Qt::green);
    thumbnail.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    // The picture is drawn 139 x 92, and the colours meet at 3000 * 139 / 6000 = 69.5. Columns 67
    // and 71 keep clear of that seam, where scaling may mix red and blue. Row 91 is the last
    // painted one.
    EXPECT_EQ(shown.pixel(67, 91), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(71, 91), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(138, 91), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(138, 93), qRgb(0, 255, 0));
}
