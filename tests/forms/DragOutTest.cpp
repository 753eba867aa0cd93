/*
 * Presses and moves the mouse on a Clip's thumbnail and on the viewer's picture, and checks which
 * gestures start a drag and what that drag offers. A case occupies a Clip through the probe, sends
 * the mouse events and then reads what `dragging` recorded and which boxes `dialogs` collected.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "forms/viewer/KVViewer.h"
#include "platform/widgets/Image.h"
#include "support/MainWindowFixture.h"

namespace {

// Red follows x and green follows y, both modulo 256, so a shifted, cropped or scaled copy fails
// the image comparisons: pixel (260, 5) is (4, 5, 90).
TBitmap Picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, 90));
        }
    }
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

class DragOut : public MainWindowFixture {
  protected:
    // Show-full has to be off here, because with it on a press opens the viewer and no drag
    // starts; one case below turns it on again.
    void SetUp() override {
        MainWindowFixture::SetUp();
        Window().cbRollOver->setChecked(false);
        Window().cbShowFull->setChecked(false);
    }

    // A left press on the control, then a move of `distance` with the button held.
    void PressAndMove(QWidget* control, int distance, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at(20, 20);
        QTest::mousePress(control, Qt::LeftButton, modifiers, at);
        // A move has no button of its own, hence NoButton, while the held left button is passed
        // separately in the set of pressed buttons.
        QMouseEvent move(QEvent::MouseMove, at + QPoint(distance, 0),
                         control->mapToGlobal(at + QPoint(distance, 0)), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QApplication::sendEvent(control, &move);
    }

    // One pixel past Qt's start distance, so the move counts as a drag whether the limit itself is
    // included or not.
    int Beyond() const { return QApplication::startDragDistance() + 1; }
};

}  // namespace

TEST_F(DragOut, APressThatMovesOffAnOccupiedClipDragsItsPictureNamedAfterIt) {
    const TBitmap picture = Picture(300, 200);
    Probe().Occupy(4, picture, 1);
    PressAndMove(Probe().IM(4), Beyond());

    ASSERT_EQ(dragging.drags.size(), 1u);
    const RecordingDragging::Drag& drag = dragging.drags[0];
    EXPECT_EQ(drag.source, Probe().IM(4));
    EXPECT_EQ(drag.picture.fileName, QStringLiteral("Clip 4.png"));
    // The picture is fetched on request and has to be the full 300 by 200 image, not the
    // thumbnail.
    EXPECT_EQ(drag.picture.fetch().Image(), picture.Image());
    EXPECT_FALSE(drag.picture.thumbnail.isNull());
    // Selected on the press, as before; the drag changes nothing of the board.
    EXPECT_EQ(Probe().pbFlag(), 4);
    EXPECT_EQ(Probe().isDirtyFlag()[4], 1);
    EXPECT_EQ(Probe().bmp(4).Image(), picture.Image());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DragOut, PressesThatAreNoDragStartNone) {
    Probe().Occupy(2, Picture(30, 20), 0);
    struct Case {
        const char* name;
        int clip;
        int distance;
        Qt::KeyboardModifiers modifiers;
    };
    // Each case breaks one condition only: the Clip is empty, the move is one pixel short of the
    // start distance, or Ctrl is held.
    const Case cases[] = {
        {"an empty Clip", 3, 40, {}},
        {"a move within the drag distance", 2, QApplication::startDragDistance() - 1, {}},
        {"a press with Ctrl, which shows its message", 2, 40, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressAndMove(Probe().IM(c.clip), c.distance, c.modifiers);
        QTest::mouseRelease(Probe().IM(c.clip), Qt::LeftButton, c.modifiers, QPoint(20, 20));
        EXPECT_TRUE(dragging.drags.empty());
    }
    // The texts of all three cases collect in one list, so this single entry also shows that the
    // first two cases brought up no box.
    EXPECT_EQ(dialogs.Texts(),
              std::vector<QString>{QStringLiteral("This would be a chance to drag")});
}

TEST_F(DragOut, WithShowFullImageOnAClickThePressOpensTheViewerAndNoDragStarts) {
    Window().cbShowFull->setChecked(true);
    Probe().Occupy(2, Picture(30, 20), 0);
    PressAndMove(Probe().IM(2), Beyond());
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(dragging.drags.empty());
}

TEST_F(DragOut, TheViewersPictureDragsAsItsClipAtFullSize) {
    // Larger than the work area: the viewer shows it reduced, the drag offers it whole.
    const TBitmap picture = Picture(2500, 1500);
    Probe().Occupy(7, picture, 0);
    Probe().Select(7);
    Window().BViewClick();
    ASSERT_TRUE(viewer->isVisible());
    PressAndMove(viewer->imQV, Beyond());

    ASSERT_EQ(dragging.drags.size(), 1u);
    // The press goes to the image control inside the viewer, but the drag's source is the viewer
    // itself.
    EXPECT_EQ(dragging.drags[0].source, viewer);
    EXPECT_EQ(dragging.drags[0].picture.fileName, QStringLiteral("Clip 7.png"));
    EXPECT_EQ(dragging.drags[0].picture.fetch().Image(), picture.Image());
    EXPECT_TRUE(viewer->isVisible()) << "a drag is no click that closes the viewer";
}
