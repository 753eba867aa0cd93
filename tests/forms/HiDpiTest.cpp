/*
 * Checks that at a device pixel ratio of 2 the window draws in full device resolution instead of
 * enlarging a smaller picture. Grabbed images are measured in device pixels, while widget
 * positions and sizes are in logical ones, so the tests convert between them with a factor of 2.
 * At another ratio the fixture skips before any window is made.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QTest>

#include "platform/widgets/Image.h"
#include "support/MainWindowFixture.h"

namespace {

// One-pixel squares: any scaling on the way to the screen blurs them.
QImage Checkerboard(int edge) {
    QImage image(edge, edge, QImage::Format_RGB32);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            // Squares with an even x + y are black: (0, 0) is black, (1, 0) and (0, 1) are white.
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return image;
}

// These tests run in their own test entry with QT_SCALE_FACTOR=2 and skip elsewhere.
class HiDpi : public MainWindowFixture {
  protected:
    void SetUp() override {
        if (qApp->devicePixelRatio() != 2) {
            // Skipping returns from SetUp before the base class creates the window, and the test
            // body is then not run.
            GTEST_SKIP() << "needs a device pixel ratio of 2 (the HiDpi test entry sets "
                            "QT_SCALE_FACTOR=2)";
        }
        MainWindowFixture::SetUp();
        Window().cbRollOver->setChecked(false);
    }
};

}  // namespace

TEST_F(HiDpi, ThumbnailShowsAPictureOfItsDeviceSizePixelForPixel) {
    // A thumbnail is 139 logical pixels wide, which makes 139 * 2 = 278 device pixels, so this
    // picture needs no scaling.
    const QImage picture = Checkerboard(278);
    QGuiApplication::clipboard()->setImage(picture);
    Probe().Select(0);
    PressKey(Qt::Key_V, Qt::ControlModifier);

    // Converted to the picture's own format, so that the comparison below depends on the pixels
    // alone.
    const QImage shown = Probe().IM(0)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(278, 278));
    EXPECT_EQ(shown, picture);
}

TEST_F(HiDpi, LayoutKeepsItsProportionsInDevicePixels) {
    const QImage shot = Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), Window().size() * 2);
    // Every empty Clip is a black square of 139 logical pixels, 184 apart: 278 and 368 here.
    for (const int index : {0, 1, 7}) {
        SCOPED_TRACE(index);
        // mapTo() gives logical coordinates; doubling them gives the position in the grabbed
        // image.
        const QPoint corner = Probe().IM(index)->mapTo(&Window(), QPoint(0, 0)) * 2;
        EXPECT_EQ(shot.pixel(corner), qRgb(0, 0, 0));
        // Offset 277 is the last device pixel inside the square and 278 the first one past it, so
        // these checks pin its size exactly.
        EXPECT_EQ(shot.pixel(corner + QPoint(277, 277)), qRgb(0, 0, 0));
        EXPECT_NE(shot.pixel(corner + QPoint(278, 0)), qRgb(0, 0, 0));
        EXPECT_NE(shot.pixel(corner + QPoint(0, 278)), qRgb(0, 0, 0));
    }
    const QPoint first = Probe().IM(0)->mapTo(&Window(), QPoint(0, 0));
    const QPoint second = Probe().IM(1)->mapTo(&Window(), QPoint(0, 0));
    EXPECT_EQ(second - first, QPoint(184, 0));
}
