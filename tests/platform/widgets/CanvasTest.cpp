/*
 * Pins down which pixels a TCanvas line covers: the start is drawn and the end is left out, in
 * whatever direction the line runs. Drawn runs a drawing function on a small white picture and
 * returns the set of black pixels, which the tests compare with coordinates written out by hand.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>

#include "platform/widgets/Canvas.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels that the pen colour covers after `draw` ran on a white 8 x 8 picture.
Pixels Drawn(const std::function<void(TCanvas&)>& draw) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.pen.Color = clBlack;
        draw(canvas);
    }
    Pixels covered;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only exact black counts, so a pixel blended to grey by smoothing would be missing
            // from the set.
            if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                covered.insert({x, y});
            }
        }
    }
    return covered;
}

}  // namespace

TEST(Canvas, ALineCoversItsStartPixelAndLeavesOutItsEndPixel) {
    const struct {
        const char* name;
        QPoint from;
        QPoint to;
        Pixels covered;
    } cases[] = {
        {"rightwards", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}}},
        {"leftwards", {4, 2}, {1, 2}, {{4, 2}, {3, 2}, {2, 2}}},
        {"upwards", {0, 3}, {0, 0}, {{0, 3}, {0, 2}, {0, 1}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"no length", {2, 2}, {2, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drawn([&](TCanvas& canvas) {
                      canvas.MoveTo(c.from.x(), c.from.y());
                      canvas.LineTo(c.to.x(), c.to.y());
                  }),
                  c.covered);
    }
}

// The first line leaves out its end (0, 0), and the second starts there and draws it. Joined lines
// therefore have no gap, while the last end, (3, 0), stays open.
TEST(Canvas, ALineDrawnOnFromTheLastEndCoversTheCorner) {
    // A bevel's two edges: up the left side, then along the top.
    EXPECT_EQ(Drawn([](TCanvas& canvas) {
                  canvas.MoveTo(0, 3);
                  canvas.LineTo(0, 0);
                  canvas.LineTo(3, 0);
              }),
              (Pixels{{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}));
}
