/*
 * Checks how Clips get selected by key, mouse press and rollover, and what a selection brings with
 * it: outline colour, scrolling, hint, messages and viewer. A test sets options on the window,
 * starts from the Clip already selected or one chosen through the probe, sends synthetic events,
 * then reads the result back through the probe. The events built here go out with sendEvent, which
 * returns after they are handled, so results can be checked on the next line. The scroll tests
 * must also deliver posted events after a resize before they trust the grid's measurements.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWheelEvent>

#include "controls/ColrBtn.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PaintBox.h"
#include "support/MainWindowFixture.h"

namespace {

class Selection : public MainWindowFixture {
  protected:
    // Stands in for the pointer moving onto a thumbnail, with no real cursor involved. The event
    // can live on the stack because sendEvent delivers it before returning and takes no ownership.
    void Enter(int index) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(Probe().IM(index), &enter);
    }

    // delta is the vertical angle delta, 120 to a notch and negative to scroll down. The pixel
    // delta stays null, so the angle is the one measure of movement in the event.
    void Wheel(QWidget* over, int delta) {
        QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    }
};

struct KeyCase {
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
};

// WithParamInterface is added beside the fixture because Selection is a plain fixture that the
// unparameterised tests share.
class KeyNavigation : public Selection, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyNavigation, MovesTheSelectionWithItsWrapRules) {
    const KeyCase& c = GetParam();
    Probe().Select(c.from);
    PressKey(c.key, c.modifiers);
    EXPECT_EQ(Probe().pbFlag(), c.to);
    // The keys never move the focus away from the control that has it.
    EXPECT_EQ(QApplication::focusWidget(), Window().bExit);
}

// The 18 Clips behave as 3 rows of 6. Up and Down wrap within a column: 14 is row 2, column 2, so
// Down leads to 2. Left and Right wrap within a row: 6 goes to 11, not to 5. Tab runs through the
// whole sequence, 17 to 0. Qt reports Shift+Tab as Key_Backtab, hence that key together with the
// modifier.
INSTANTIATE_TEST_SUITE_P(
    EighteenClips, KeyNavigation,
    ::testing::Values(KeyCase{14, Qt::Key_Down, {}, 2}, KeyCase{2, Qt::Key_Up, {}, 14},
                      KeyCase{6, Qt::Key_Left, {}, 11}, KeyCase{11, Qt::Key_Right, {}, 6},
                      KeyCase{17, Qt::Key_Tab, {}, 0},
                      KeyCase{0, Qt::Key_Backtab, Qt::ShiftModifier, 17},
                      KeyCase{12, Qt::Key_Down, {}, 0}, KeyCase{11, Qt::Key_Down, {}, 17},
                      KeyCase{0, Qt::Key_Left, {}, 5}, KeyCase{5, Qt::Key_Right, {}, 0},
                      KeyCase{4, Qt::Key_Tab, {}, 5}));

}  // namespace

TEST_F(Selection, ArrowsNeedTheirOptionButTabDoesNot) {
    Window().cbArrowOpt->setChecked(false);
    Probe().Select(3);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Probe().pbFlag(), 3);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(Probe().pbFlag(), 4);
}

TEST_F(Selection, GridWithTheFocusKeepsTheArrowsForScrolling) {
    // With the scroll box focused, Right leaves the selection at 3, while Tab still moves it on
    // and does not take the focus along.
    Window().sbMain->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Window().sbMain);
    Probe().Select(3);
    PressKey(Qt::Key_Right);
    EXPECT_EQ(Probe().pbFlag(), 3);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(Probe().pbFlag(), 4);
    EXPECT_EQ(QApplication::focusWidget(), Window().sbMain);
}

TEST_F(Selection, OnlyTheSelectedFrameShowsTheOutlineColour) {
    const TColor red = RGBToColor(255, 0, 0);
    Window().bOut->SetColor(red);
    // No outline before the first selection event, even in the new colour.
    EXPECT_EQ(Probe().PB(1)->pen.Color, clBtnFace);
    // The window starts with Clip 1 selected, so one Tab leads to 2, the index expected in red
    // below.
    PressKey(Qt::Key_Tab);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Probe().PB(i)->pen.Color, i == 2 ? red : clBtnFace) << i;
    }
}

TEST_F(Selection, KeysScrollTheSelectedFrameIntoView) {
    // 129 is the height the window needs besides the menu and the grid, which leaves the grid the
    // 300 pixels asserted below. The expected positions depend on it.
    Window().resize(1131, 300 + 129 + Window().menuWidget()->height());
    // The scroll box shows its bars and sizes its view in events it posts.
    QCoreApplication::sendPostedEvents();
    const int gridHeight = Window().sbMain->height();
    ASSERT_EQ(gridHeight, 300);
    // Below the view: the frame's bottom edge ends one pixel beyond the view.
    Probe().Select(1);
    PressKey(Qt::Key_Down);  // frame 7 at 195..355
    // 195 + 161 - 300 - 1 = 55: the view then covers rows 55 to 354, while the frame ends at 355.
    EXPECT_EQ(Window().sbMain->VertPosition(), 195 + 161 - gridHeight - 1);
    // Above the view: the frame's top edge comes to the top exactly.
    Window().sbMain->SetVertPosition(300);
    PressKey(Qt::Key_Up);  // frame 1 at 11
    EXPECT_EQ(Window().sbMain->VertPosition(), 11);
    // Alt+Delete selects nothing new but scrolls the selection into view too.
    Window().sbMain->SetVertPosition(300);
    PressKey(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(Probe().pbFlag(), 1);
    EXPECT_EQ(Window().sbMain->VertPosition(), 11);
}

TEST_F(Selection, WheelScrollsTheGridTenPixelsANotchOverAnyControl) {
    Window().resize(1131, 300 + 129 + Window().menuWidget()->height());
    // The scroll box shows its bars and sizes its view in events it posts.
    QCoreApplication::sendPostedEvents();
    // The furthest scroll position, where the content's last row meets the bottom of the view.
    const int bottom = Window().sbMain->Content()->height() - Window().sbMain->viewport()->height();
    Wheel(Window().bExit, 120);  // up, already at the top
    EXPECT_EQ(Window().sbMain->VertPosition(), 0);
    // Two notches of 10 pixels give 20, and being over a thumbnail rather than a button makes no
    // difference.
    Wheel(Probe().IM(0), -240);  // two notches down
    EXPECT_EQ(Window().sbMain->VertPosition(), 20);
    Wheel(Window().bExit, -60);  // half a notch waits for the other half
    EXPECT_EQ(Window().sbMain->VertPosition(), 20);
    Wheel(Window().bExit, -60);
    EXPECT_EQ(Window().sbMain->VertPosition(), 30);
    Window().sbMain->SetVertPosition(bottom);
    Wheel(Window().sbMain->viewport(), -120);
    EXPECT_EQ(Window().sbMain->VertPosition(), bottom);
    // Clip 1 is the starting selection, so none of the wheel events above changed it.
    EXPECT_EQ(Probe().pbFlag(), 1);
}

TEST_F(Selection, RolloverSelectsOnlyWhenCheckedAndTheHintTellsTheSize) {
    Enter(4);
    EXPECT_EQ(Probe().pbFlag(), 4);
    EXPECT_EQ(Probe().IM(4)->toolTip(), QStringLiteral("Empty"));
    Window().cbRollOver->setChecked(false);
    TBitmap picture;
    picture.SetBlank(640, 480);
    Probe().Occupy(7, picture, 1);
    // With rollover off the selection stays at 4, yet the hint of Clip 7 is still brought up to
    // date.
    Enter(7);
    EXPECT_EQ(Probe().pbFlag(), 4);
    EXPECT_EQ(Probe().IM(7)->toolTip(), QStringLiteral("W: 640 H: 480"));
}

TEST_F(Selection, ClickAndAnyMouseButtonSelect) {
    // Turned off so that a selection can come from the press alone and not from the pointer
    // entering the thumbnail.
    Window().cbRollOver->setChecked(false);
    QTest::mouseClick(Probe().IM(9), Qt::LeftButton);
    EXPECT_EQ(Probe().pbFlag(), 9);
    QTest::mousePress(Probe().IM(3), Qt::MiddleButton);
    EXPECT_EQ(Probe().pbFlag(), 3);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Selection, ArrowsGoOnSelectingAfterAClickOnAThumbnail) {
    Window().cbRollOver->setChecked(false);
    QTest::mouseClick(Probe().IM(9), Qt::LeftButton);
    // One row down from 9 is 9 + 6 = 15. The click must not leave the focus where the arrows are
    // kept for scrolling.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Probe().pbFlag(), 15);
}

TEST_F(Selection, CtrlWithAPressShowsTheDragMessageAfterSelecting) {
    Window().cbRollOver->setChecked(false);
    QTest::mousePress(Probe().IM(5), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Probe().pbFlag(), 5);
    // An ASSERT, because the lines below index the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("This would be a chance to drag"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Vistrel"));
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::OK);
}

TEST_F(Selection, LeftPressOpensTheViewerWithItsOptionAndARightPressNever) {
    Window().cbRollOver->setChecked(false);
    TBitmap picture;
    picture.SetBlank(60, 40);
    Probe().Occupy(4, picture, 1);
    QTest::mousePress(Probe().IM(4), Qt::RightButton);
    EXPECT_EQ(Probe().pbFlag(), 4);
    EXPECT_FALSE(viewer->isVisible());
    // Puts away the popup menu of the right press before further mouse events are sent.
    Window().IMPop->hide();

    Window().cbShowFull->setChecked(false);
    QTest::mouseClick(Probe().IM(4), Qt::LeftButton);
    EXPECT_FALSE(viewer->isVisible());

    Window().cbShowFull->setChecked(true);
    QTest::mouseClick(Probe().IM(5), Qt::LeftButton);  // empty: selected, nothing opens
    EXPECT_EQ(Probe().pbFlag(), 5);
    EXPECT_FALSE(viewer->isVisible());

    // With Ctrl the message comes first; the viewer opens after it is closed.
    QTest::mousePress(Probe().IM(4), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(viewer->isVisible());
}
