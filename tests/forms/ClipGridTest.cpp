/*
 * Checks the number, place and look of the thumbnails and frames in the real main window, from its
 * start through growth and scrolling to its destruction. Clips lie six to a row, 184 pixels apart
 * in both directions, and a frame starts 11 pixels left of and above its thumbnail. The expected
 * positions come from that pitch, partly written out as numbers and partly through ThumbnailAt.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>

#include "controls/ColrBtn.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PaintBox.h"
#include "support/MainWindowFixture.h"

namespace {

using ClipGrid = MainWindowFixture;

// Clip 17 is in column 5 and row 2, so it lies at 19 + 920 = 939 and 22 + 368 = 390.
QPoint ThumbnailAt(int index) {
    return {19 + 184 * (index % 6), 22 + 184 * (index / 6)};
}

}  // namespace

TEST_F(ClipGrid, StartsWithEighteenEmptyClipsInThreeRows) {
    KestovaProbe p = Probe();
    EXPECT_EQ(p.ClipCt(), 18);
    EXPECT_EQ(p.IMsSize(), 18u);
    EXPECT_EQ(p.PBsSize(), 18u);
    EXPECT_EQ(p.isDirtyFlag(), std::vector<int>(18, 0));
    EXPECT_EQ(p.pbFlag(), 1);
    EXPECT_EQ(p.uFlag(), 1);
    EXPECT_TRUE(p.ubmp().Empty());
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p.bmp(i).Empty());
        EXPECT_EQ(p.bmp(i).PixelFormat(), TPixelFormat::pf32bit);
        EXPECT_EQ(p.IM(i)->Tag, i);
        EXPECT_EQ(p.PB(i)->Tag, i);
        EXPECT_EQ(p.PB(i)->pen.Color, clBtnFace);
        EXPECT_EQ(p.PB(i)->pen.Width, 4);
        // The Clip's bitmap is empty, yet its thumbnail holds a black picture of full size. The
        // two pixels are its opposite corners.
        const QImage picture = p.IM(i)->Picture().Image();
        EXPECT_EQ(picture.size(), QSize(139, 139));
        EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(picture.pixel(138, 138), qRgb(0, 0, 0));
    }
}

TEST_F(ClipGrid, TheSelectedFrameIsARingAroundItsThumbnail) {
    // The colour is set before the key press, so the repaint that follows uses it.
    Window().bOut->SetColor(RGBToColor(255, 0, 0));
    PressKey(Qt::Key_Tab);  // selects Clip 2 and paints the frames
    // Grabbing the frame leaves out the thumbnail, which is its sibling and not its child. The
    // side of 161 is the thumbnail's 139 plus 11 pixels on both sides.
    const QImage frame = Probe().PB(2)->grab().toImage();
    ASSERT_EQ(frame.size(), QSize(161, 161));
    // Four pixels wide along the frame's edges, under the thumbnail's border ...
    for (const QPoint ring : {QPoint(2, 80), QPoint(158, 80), QPoint(80, 2), QPoint(80, 158)}) {
        EXPECT_EQ(frame.pixel(ring), qRgb(255, 0, 0)) << ring.x() << ", " << ring.y();
    }
    // ... and nothing inside it.
    for (const QPoint inside : {QPoint(8, 80), QPoint(80, 80), QPoint(152, 80)}) {
        EXPECT_NE(frame.pixel(inside), qRgb(255, 0, 0)) << inside.x() << ", " << inside.y();
    }
}

TEST_F(ClipGrid, ThumbnailsAndFramesSitOnTheGridPitch) {
    KestovaProbe p = Probe();
    struct Row {
        int index;
        QPoint thumbnail;
        QPoint frame;
    };
    // The first Clip, the end of the first row, the start of the second and the last Clip: a wrong
    // column count or pitch shows in at least one of them.
    for (const Row& row : {Row{0, {19, 22}, {8, 11}}, Row{5, {939, 22}, {928, 11}},
                           Row{6, {19, 206}, {8, 195}}, Row{17, {939, 390}, {928, 379}}}) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(p.IM(row.index)->geometry(), QRect(row.thumbnail, QSize(139, 139)));
        EXPECT_EQ(p.PB(row.index)->geometry(), QRect(row.frame, QSize(161, 161)));
    }
    // Frames lie behind every thumbnail.
    const QObjectList& order = Window().sbMain->Content()->children();
    // Qt paints siblings in the order of their parent's list, later ones on top. The last frame
    // standing before the first thumbnail is therefore what is compared.
    EXPECT_LT(order.indexOf(p.PB(17)), order.indexOf(p.IM(0)));
}

namespace {

struct GrowthCase {
    const char* checked;  // "6", "12", "18" or "" for none
    int expectedCount;
};

class Growth : public MainWindowFixture, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(Growth, AddClipsAppendsRowsBelowTheLast) {
    TfKestova& w = Window();
    const QString checked = QString::fromUtf8(GetParam().checked);
    for (QRadioButton* button : {w.rb6, w.rb12, w.rb18}) {
        // Qt does not let the checked button of an exclusive group be unchecked. Exclusiveness is
        // lifted for the change so that the case with no button checked can be set up.
        button->setAutoExclusive(false);
        button->setChecked(button->text() == "Add " + checked);
        button->setAutoExclusive(true);
    }
    w.bAdd->click();
    KestovaProbe p = Probe();
    EXPECT_EQ(p.ClipCt(), GetParam().expectedCount);
    EXPECT_EQ(p.IMsSize(), static_cast<size_t>(GetParam().expectedCount));
    for (int i = 18; i < p.ClipCt(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.IM(i)->pos(), ThumbnailAt(i));
        EXPECT_EQ(p.PB(i)->pos(), ThumbnailAt(i) - QPoint(11, 11));
        EXPECT_TRUE(p.bmp(i).Empty());
        EXPECT_EQ(p.Dirty(i), 0);
        EXPECT_EQ(p.IM(i)->Picture().Image().pixel(0, 0), qRgb(0, 0, 0));
    }
    // A second Add goes on below the rows just added.
    w.bAdd->click();
    // After two additions of 6 the last index is 29, expected at 939, 758.
    EXPECT_EQ(p.IM(p.ClipCt() - 1)->pos(), ThumbnailAt(p.ClipCt() - 1));
}

INSTANTIATE_TEST_SUITE_P(ByRadioButton, Growth,
                         ::testing::Values(GrowthCase{"6", 24}, GrowthCase{"12", 30},
                                           GrowthCase{"18", 36},
                                           GrowthCase{"", 36}));  // none: the last count, 18

}  // namespace

TEST_F(ClipGrid, GrowthFromAScrolledViewKeepsTheViewAndTheGrid) {
    TfKestova& w = Window();
    w.resize(600, 500);  // narrower and lower than the grid: both scroll bars
    w.bAdd->click();     // 24 Clips
    // The scroll box shows its bars and sizes its view in events it posts.
    QCoreApplication::sendPostedEvents();
    w.sbMain->SetVertPosition(200);
    w.sbMain->SetHorzPosition(150);
    // These must hold before the growth, or the same checks after it would prove nothing about a
    // kept view.
    ASSERT_EQ(w.sbMain->VertPosition(), 200);
    ASSERT_EQ(w.sbMain->HorzPosition(), 150);
    w.rb12->setChecked(true);
    w.bAdd->click();
    KestovaProbe p = Probe();
    EXPECT_EQ(p.ClipCt(), 36);
    // Clip 24 opens row 4, at 22 + 4 * 184 = 758. The position is relative to the scrolled
    // content, so the scroll offsets do not enter it.
    EXPECT_EQ(p.IM(24)->pos(), QPoint(19, 758));
    EXPECT_EQ(w.sbMain->VertPosition(), 200);
    EXPECT_EQ(w.sbMain->HorzPosition(), 150);
    // The content ends where the last frame does: 928 + 161 = 1089 across, and six rows down.
    EXPECT_EQ(w.sbMain->Content()->size(), QSize(1089, 11 + 184 * 5 + 161));
}

TEST_F(ClipGrid, ShutDownFreesEveryClip) {
    KestovaProbe p = Probe();
    // A QPointer turns null when its object is destroyed, so the check needs no access to the
    // freed widgets.
    QPointer<TImage> thumbnail = p.IM(17);
    QPointer<TPaintBox> frame = p.PB(0);
    DestroyWindow();
    EXPECT_TRUE(thumbnail.isNull());
    EXPECT_TRUE(frame.isNull());
}
