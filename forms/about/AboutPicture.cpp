/*
 * Paints the about box's picture in memory and hands it over as a 24-bit bitmap.
 */
#include "forms/about/AboutPicture.h"

#include <QPainter>

namespace {
constexpr int kSide = 128;
constexpr int kEdge = 1;
constexpr int kCrossWidth = 3;
// What the edge line and the cross leave for each square: 62 pixels.
constexpr int kSquare = (kSide - kEdge - kCrossWidth) / 2;
}  // namespace

TBitmap AboutPicture() {
    QImage image(kSide, kSide, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The squares start at 1 and at 1 + 62 + 3 = 66; the second ends at 128, flush with the right
    // and bottom edges.
    for (const int left : {kEdge, kEdge + kSquare + kCrossWidth}) {
        for (const int top : {kEdge, kEdge + kSquare + kCrossWidth}) {
            painter.fillRect(left, top, kSquare, kSquare, Qt::black);
        }
    }
    // The painter must let go of the image before the image is moved away.
    painter.end();
    TBitmap picture;
    picture.SetImage(std::move(image), TPixelFormat::pf24bit);
    return picture;
}
