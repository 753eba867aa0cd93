/*
 * Checks the viewer from a request to its closing. A test fills the selected Clip, asks the main
 * window for the view and reads the viewer's picture, size, position and caption. A right press
 * switches between the normal view and copies tiled over the screen, and a left click hides the
 * window. The viewer, the scripted dialogs and the pretended screen come from the fixture, so the
 * expected coordinates follow from that screen's size and not from the real one. The Clip must be
 * filled before the request, as a request for an empty Clip changes nothing.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "forms/viewer/KVViewer.h"
#include "platform/widgets/Image.h"
#include "support/MainWindowFixture.h"

namespace {

// A picture whose every pixel tells its place, so a misplaced copy shows.
QImage PlacePattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The divisors stay below 256 to fit a channel, and they differ so that the channels
            // do not repeat together. Pixels (0, 0) and (251, 0) share red 0 and green 0, but blue
            // is 0 in one and 251 % 239 = 12 in the other.
            image.setPixel(x, y, qRgb(x % 251, y % 241, (x + y) % 239));
        }
    }
    return image;
}

class Viewer : public MainWindowFixture {
  protected:
    // Fills the selected Clip with a picture of that size.
    void FillSelectedClip(const QImage& image) {
        KestovaProbe p = Probe();
        TBitmap picture;
        picture.SetImage(image, TPixelFormat::pf24bit);
        // Goes to whichever Clip is selected at the time, so a test that selects another one must
        // do so before filling.
        p.Occupy(p.pbFlag(), picture, 0);
    }
    void FillSelectedClip(int width, int height) {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        FillSelectedClip(image);
    }
    // A press without a release is enough, as the view switches on the press.
    void RightPress() { QTest::mousePress(viewer->imQV, Qt::RightButton); }
    // Sends an enter event before reading the hint, so the text belongs to the picture shown now
    // and not to an earlier one.
    QString Hint() {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(viewer->imQV, &enter);
        return viewer->imQV->toolTip();
    }
};

struct SizingCase {
    // The picture's own size, without the window frame.
    QSize clip;
    // The size expected on screen. The reduced sizes are bounded by 1536 x 832, which is 80% of
    // the 1920 x 1040 work area. For 1919 x 1016 the scale is 1536 / (1919 + 2) = 0.7996, which
    // leaves 1016 at 812. For 1918 x 1017 it is 832 / (1017 + 24) = 0.7992, which leaves 1918 at
    // 1533.
    QSize shown;
    const char* caption;
};

class ViewerSizing : public Viewer, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(ViewerSizing, WrapsThePictureAtFullOrReducedSize) {
    const SizingCase& c = GetParam();
    FillSelectedClip(c.clip.width(), c.clip.height());
    Window().BViewClick();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), c.caption);
    EXPECT_EQ(viewer->imQV->Picture().Image().size(), c.shown);
    EXPECT_EQ(viewer->imQV->geometry(), QRect(QPoint(0, 0), c.shown));
    EXPECT_EQ(viewer->size(), c.shown);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(viewer->minimumSize(), viewer->maximumSize());
}

// Work area 1920 x 1040, caption 23 and border 1: the picture fits at W + 2 by H + 24.
INSTANTIATE_TEST_SUITE_P(
    WorkAreaExamples, ViewerSizing,
    ::testing::Values(SizingCase{{1918, 1016}, {1918, 1016}, "Clip Viewer"},
                      SizingCase{{1919, 1016}, {1536, 812}, "Clip Viewer - 80%"},
                      SizingCase{{1918, 1017}, {1533, 832}, "Clip Viewer - 18%"},
                      SizingCase{{3000, 2000}, {1233, 832}, "Clip Viewer - 58%"},
                      SizingCase{{4000, 1000}, {1536, 384}, "Clip Viewer - 38%"},
                      SizingCase{{1000, 1030}, {789, 832}, "Clip Viewer - 19%"},
                      SizingCase{{2020, 1140}, {1536, 832}, "Clip Viewer - 20%"},
                      SizingCase{{1910, 1030}, {1536, 832}, "Clip Viewer - 20%"},
                      // Equal ratios, 1536 / 2400 = 832 / 1300 = 0.64 with uneven overflows,
                      // take the width-limited result.
                      SizingCase{{2398, 1276}, {1536, 817}, "Clip Viewer - 64%"}));

TEST_F(Viewer, FullSizeShowsTheClipsOwnPixelsCentredOnTheWorkArea) {
    const QImage picture = PlacePattern(500, 300);
    FillSelectedClip(picture);
    Window().BViewClick();
    EXPECT_EQ(viewer->imQV->Picture().Image(), picture);
    EXPECT_EQ(viewer->imQV->Picture().PixelFormat(), TPixelFormat::pf24bit);
    // The frame adds 2 x 1 across and 23 + 2 x 1 down: 502 x 325 centred on 1920 x 1040.
    EXPECT_EQ(viewer->pos(), QPoint(709, 357));
    // The viewer also keeps the picture in bmp.
    EXPECT_EQ(viewer->bmp.Image(), picture);
    EXPECT_FALSE(viewer->tiled);
    // The place recorded is where the window stood before it was centred.
    EXPECT_EQ(QPoint(viewer->ol, viewer->ot), QPoint(0, 0));
    EXPECT_EQ(Hint(), "W: 500 H: 300");
}

TEST_F(Viewer, ReductionAveragesThePixelsItCombines) {
    // Single-pixel stripes would come out all black or all white if pixels were merely picked.
    QImage stripes(4000, 1000, QImage::Format_RGB888);
    for (int x = 0; x < stripes.width(); ++x) {
        for (int y = 0; y < stripes.height(); ++y) {
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    FillSelectedClip(stripes);
    Window().BViewClick();
    const QImage shown = viewer->imQV->Picture().Image();
    // 1536 / (4000 + 2) = 0.3838 brings the height of 1000 to 384.
    ASSERT_EQ(shown.size(), QSize(1536, 384));
    for (const QPoint at : {QPoint(100, 100), QPoint(777, 200), QPoint(1500, 380)}) {
        // A shown pixel covers 2.6 stripes: between 1 and 1.6 parts in 2.6 of them are white.
        EXPECT_NEAR(qGray(shown.pixel(at)), 128, 35) << at.x() << "," << at.y();
    }
    EXPECT_EQ(viewer->imQV->Picture().PixelFormat(), TPixelFormat::pf24bit);
}

TEST_F(Viewer, RightPressTilesWholeCopiesOverTheScreenAndBack) {
    const QImage picture = PlacePattern(500, 300);
    FillSelectedClip(picture);
    Window().BViewClick();
    const QPoint centred = viewer->pos();
    // Moved away so that the centred place, the user's place and the recorded place all differ,
    // and the return below can be told apart.
    viewer->move(40, 50);  // the user moves the window before tiling

    RightPress();
    EXPECT_TRUE(viewer->tiled);
    const QImage tiled = viewer->imQV->Picture().Image();
    // Three whole copies each way: 3 x 500 by 3 x 300. A copy that would be cut off at the edge of
    // the screen is left out.
    ASSERT_EQ(tiled.size(), QSize(1500, 900));
    EXPECT_EQ(viewer->size(), QSize(1500, 900));
    // The tiled view has a fixed place near the corner of the screen, wherever the window stood
    // before.
    EXPECT_EQ(viewer->pos(), QPoint(10, 10));
    EXPECT_EQ(Hint(), "W: 1500 H: 900");
    for (const QPoint copy : {QPoint(0, 0), QPoint(1000, 300), QPoint(500, 600)}) {
        // Comparing QImages takes the format into account too, so the cut-out copy is converted to
        // that of the source first.
        EXPECT_EQ(tiled.copy(QRect(copy, QSize(500, 300))).convertToFormat(picture.format()),
                  picture);
    }
    EXPECT_EQ(viewer->windowTitle(), "Clip Viewer");

    RightPress();
    EXPECT_FALSE(viewer->tiled);
    EXPECT_EQ(viewer->imQV->Picture().Image(), picture);
    EXPECT_EQ(viewer->size(), QSize(500, 300));
    // Back to the place recorded at the request, not to where the user had moved it.
    EXPECT_EQ(viewer->pos(), QPoint(viewer->ol, viewer->ot));
    EXPECT_NE(viewer->pos(), centred);
    EXPECT_EQ(Hint(), "W: 500 H: 300");
}

TEST_F(Viewer, OtherButtonsLeaveTheViewAsItIs) {
    FillSelectedClip(500, 300);
    Window().BViewClick();
    QTest::mousePress(viewer->imQV, Qt::MiddleButton);
    EXPECT_FALSE(viewer->tiled);
    EXPECT_EQ(viewer->size(), QSize(500, 300));
}

TEST_F(Viewer, LeftClickHidesEitherViewAndKeepsTheCaption) {
    FillSelectedClip(4000, 1000);
    // The second round starts with the viewer hidden by the first, so it also shows that a new
    // request brings it back.
    for (const bool tile : {false, true}) {
        SCOPED_TRACE(tile);
        Window().BViewClick();
        if (tile) {
            RightPress();
        }
        QTest::mouseClick(viewer->imQV, Qt::LeftButton);
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_EQ(viewer->windowTitle(), "Clip Viewer - 38%");
    }
}

TEST_F(Viewer, RequestForAnEmptyClipChangesNothing) {
    // A reduced picture gives a caption other than the plain one, so a caption that was reset
    // would be noticed.
    FillSelectedClip(1919, 1016);
    Window().BViewClick();
    const QImage shown = viewer->imQV->Picture().Image();
    const QPoint place = viewer->pos();
    Probe().Select(4);  // an empty Clip
    // The request must neither hide a viewer that is open nor bring up one that is hidden.
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        viewer->setVisible(visible);
        Window().BViewClick();
        EXPECT_EQ(viewer->isVisible(), visible);
        EXPECT_EQ(viewer->windowTitle(), "Clip Viewer - 80%");
        EXPECT_EQ(viewer->imQV->Picture().Image(), shown);
        EXPECT_EQ(viewer->pos(), place);
    }
}

TEST_F(Viewer, RequestWhileTiledShowsTheNewPictureInTheNormalView) {
    FillSelectedClip(500, 300);
    Window().BViewClick();
    RightPress();
    ASSERT_TRUE(viewer->tiled);

    const QImage second = PlacePattern(700, 400);
    // The same Clip is filled again while the first picture is still tiled, so the viewer has to
    // take the new one at the request.
    FillSelectedClip(second);
    Window().BViewClick();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->tiled);
    EXPECT_EQ(viewer->imQV->Picture().Image(), second);
    EXPECT_EQ(viewer->bmp.Image(), second);
    // The frame makes 700 x 400 into 702 x 425. Integer division gives 609 and 307, with the half
    // pixel dropped.
    EXPECT_EQ(viewer->pos(), QPoint((1920 - 702) / 2, (1040 - 425) / 2));
    // The window stood at the tiled view's place when the second request came, so that is what was
    // recorded.
    EXPECT_EQ(QPoint(viewer->ol, viewer->ot), QPoint(10, 10));

    RightPress();
    // Two whole copies of 700 x 400 each way, made from the second picture.
    EXPECT_EQ(viewer->imQV->Picture().Image().size(), QSize(1400, 800));
}

TEST_F(Viewer, EveryEntryPointShowsTheSelectedClip) {
    FillSelectedClip(500, 300);
    const std::vector<std::pair<const char*, std::function<void()>>> entries{
        {"button", [this] { QTest::mouseClick(Window().BView, Qt::LeftButton); }},
        {"F1", [this] { PressKey(Qt::Key_F1); }},
        {"popup item", [this] { Window().ShowFullImage2->trigger(); }},
        {"menu item", [this] { Window().ShowFullImage1->trigger(); }},
    };
    for (const auto& [name, enter] : entries) {
        SCOPED_TRACE(name);
        // Hidden first, so that being visible afterwards is the work of this entry point and not
        // of the one before.
        viewer->hide();
        enter();
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->size(), QSize(500, 300));
    }
}

TEST_F(Viewer, TiledViewTooLargeToHoldIsRefusedAndTheNormalViewStays) {
    FillSelectedClip(500, 300);
    Window().BViewClick();
    // The screen grows after the normal view is open, so only the tiling meets the new size.
    // 200000 / 500 gives 400 whole copies across and 100000 / 300 gives 333 down, 99900 pixels,
    // which is the size named in the message.
    screen.screenSize = QSize(200000, 100000);
    RightPress();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Image is too large to open (200000 x 99900 pixels).");
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_FALSE(viewer->tiled);
    EXPECT_EQ(viewer->size(), QSize(500, 300));
}

}  // namespace
