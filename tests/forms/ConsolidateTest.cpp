#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <vector>

#include "controls/ColrBtn.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PaintBox.h"
#include "support/MainWindowFixture.h"

namespace {

// An image that tells which Clip it was put in first: its size and colour follow the tag.
TBitmap TaggedImage(int tag) {
    QImage pixels(12 + tag, 9, QImage::Format_RGB32);
    pixels.fill(qRgb(tag * 5 % 256, 80, 160));
    TBitmap image;
    image.SetImage(pixels, TPixelFormat::pf32bit);
    return image;
}

// The unsaved flag a tagged image starts with, so that moves of set and clear flags both show.
int DirtyFor(int tag) {
    return tag % 2;
}

class Consolidate : public MainWindowFixture {
  protected:
    // Grows the grid from its 18 Clips by rows of six.
    void GrowTo(int clipCount) {
        Window().rb6->setChecked(true);
        while (Probe().ClipCt() < clipCount) {
            Window().bAdd->click();
        }
        ASSERT_EQ(Probe().ClipCt(), clipCount);
    }

    void Fill(const std::vector<int>& indices) {
        for (int i : indices) {
            Probe().Occupy(i, TaggedImage(i), DirtyFor(i));
        }
    }

    void Run(bool trim) {
        Window().cbTrim->setChecked(trim);
        Window().bCons->click();
    }

    void ExpectHolds(int index, int tag, int dirty) {
        SCOPED_TRACE(testing::Message() << "Clip " << index << " holding image " << tag);
        KestovaProbe p = Probe();
        const QImage expected = TaggedImage(tag).Image();
        EXPECT_EQ(p.bmp(index).Image(), expected);
        EXPECT_EQ(p.IM(index)->Picture().Image(), expected);
        EXPECT_EQ(p.isDirtyFlag().at(index), dirty);
    }

    void ExpectEmpty(int index) {
        SCOPED_TRACE(testing::Message() << "Clip " << index << " empty");
        KestovaProbe p = Probe();
        EXPECT_TRUE(p.bmp(index).Empty());
        EXPECT_EQ(p.isDirtyFlag().at(index), 0);
        const QImage thumbnail = p.IM(index)->Picture().Image();
        const QRgb emptyColor = ToQColor(Window().bBkg->Color()).rgb();
        EXPECT_EQ(thumbnail.size(), QSize(139, 139));
        EXPECT_EQ(thumbnail.pixel(0, 0), emptyColor);
        EXPECT_EQ(thumbnail.pixel(138, 138), emptyColor);
    }

    // The board, the thumbnails and frames, and the scroll range all match `clipCount` (where
    // the next row goes is AddClipsAfterATrimContinuesDirectlyBelowTheLastRow's).
    void ExpectGridOf(int clipCount) {
        KestovaProbe p = Probe();
        const int rows = clipCount / 6;
        EXPECT_EQ(p.ClipCt(), clipCount);
        EXPECT_EQ(p.IMsSize(), static_cast<size_t>(clipCount));
        EXPECT_EQ(p.PBsSize(), static_cast<size_t>(clipCount));
        EXPECT_EQ(Window().sbMain->Content()->size(), QSize(1089, 184 * rows - 12));
    }
};

TEST_F(Consolidate, WorkedExamplePacksThreeImagesAndTrimsToOneRow) {
    GrowTo(24);
    KestovaProbe p = Probe();
    p.Occupy(2, TaggedImage(2), 1);
    p.Occupy(5, TaggedImage(5), 0);
    p.Occupy(9, TaggedImage(9), 1);
    QPointer<TImage> removedThumbnail = p.IM(23);
    QPointer<TPaintBox> removedFrame = p.PB(6);

    Run(true);

    ExpectHolds(0, 2, 1);
    ExpectHolds(1, 5, 0);
    ExpectHolds(2, 9, 1);
    for (int i = 3; i < 6; ++i) {
        ExpectEmpty(i);
    }
    ExpectGridOf(6);
    EXPECT_TRUE(removedThumbnail.isNull());
    EXPECT_TRUE(removedFrame.isNull());
}

struct Outcome {
    const char* name;
    int clipCount;
    std::vector<int> occupied;  // ascending
    bool trim;
    int expectedCount;
};

class ConsolidateOutcome : public Consolidate, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ConsolidateOutcome, PacksInOrderWithFlagsAndKeepsOneToSixEmptyClips) {
    const Outcome& o = GetParam();
    GrowTo(o.clipCount);
    Fill(o.occupied);

    Run(o.trim);

    const int packed = static_cast<int>(o.occupied.size());
    for (int i = 0; i < packed; ++i) {
        ExpectHolds(i, o.occupied[i], DirtyFor(o.occupied[i]));
    }
    for (int i = packed; i < o.expectedCount; ++i) {
        ExpectEmpty(i);
    }
    ExpectGridOf(o.expectedCount);
}

std::vector<int> LastOf(int clipCount, int n) {
    std::vector<int> indices;
    for (int i = clipCount - n; i < clipCount; ++i) {
        indices.push_back(i);
    }
    return indices;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, ConsolidateOutcome,
    ::testing::Values(Outcome{"SixEmptyLeftAreNotTrimmed", 18, LastOf(18, 12), true, 18},
                      Outcome{"SevenEmptyKeepOne", 18, LastOf(18, 11), true, 12},
                      Outcome{"TwelveEmptyKeepAWholeRow", 18, LastOf(18, 6), true, 12},
                      Outcome{"SeventeenEmptyKeepFive", 18, LastOf(18, 1), true, 6},
                      Outcome{"OneImageFarDownMovesToTheFront", 36, {30}, true, 6},
                      Outcome{"AlreadyInPlaceIsStillTrimmed", 18, {0, 1, 2}, true, 6},
                      Outcome{"TrimOffKeepsTheGridSize", 24, {3, 10, 11, 23}, false, 24}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return info.param.name; });

TEST_F(Consolidate, AllEmptyChangesNothingEvenWithTrimOn) {
    GrowTo(24);
    Run(true);
    ExpectGridOf(24);
}

TEST_F(Consolidate, AllOccupiedChangesNothing) {
    std::vector<int> all = LastOf(18, 18);
    Fill(all);
    Run(true);
    for (int i : all) {
        ExpectHolds(i, i, DirtyFor(i));
    }
    ExpectGridOf(18);
}

TEST_F(Consolidate, AMovedThumbnailShowsItsImageAgainWhileAClipInPlaceIsLeftAlone) {
    Fill({0, 4});
    for (int i : {0, 4}) {
        Probe().SetDirty(i, 0);
    }
    // A change of the empty-Clip colour floods the thumbnails of saved Clips.
    dialogs.colors = {RGBToColor(255, 0, 0)};
    QTest::mouseClick(Window().bBkg, Qt::LeftButton);
    ASSERT_EQ(Probe().IM(4)->Picture().Image().pixel(0, 0), qRgb(255, 0, 0));
    const QImage floodedInPlace = Probe().IM(0)->Picture().Image();

    Run(false);

    EXPECT_EQ(Probe().IM(0)->Picture().Image(), floodedInPlace);
    EXPECT_EQ(Probe().IM(1)->Picture().Image(), TaggedImage(4).Image());
    ExpectEmpty(4);
}

TEST_F(Consolidate, AddClipsAfterATrimContinuesDirectlyBelowTheLastRow) {
    GrowTo(24);
    Fill({2, 5, 9});
    Run(true);
    ASSERT_EQ(Probe().ClipCt(), 6);

    Window().bAdd->click();

    KestovaProbe p = Probe();
    EXPECT_EQ(p.IM(6)->pos(), QPoint(19, 206));
    EXPECT_EQ(p.PB(6)->pos(), QPoint(8, 195));
    ExpectGridOf(12);
}

struct SlotCase {
    int selectedBefore;
    int undoBefore;
    int selectedAfter;
    int undoAfter;
};

class ConsolidateSlots : public Consolidate, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ConsolidateSlots, SelectionAndUndoSlotAlwaysNameAClipLeftAfterTrim) {
    const SlotCase& s = GetParam();
    GrowTo(24);
    Fill({2, 5, 9});
    Window().bOut->SetColor(0x00FF00);
    KestovaProbe p = Probe();
    p.Select(s.selectedBefore);
    p.SetUndoIndex(s.undoBefore);

    Run(true);

    ASSERT_EQ(p.ClipCt(), 6);
    EXPECT_EQ(p.pbFlag(), s.selectedAfter);
    EXPECT_EQ(p.uFlag(), s.undoAfter);
    if (s.selectedAfter != s.selectedBefore) {
        // The moved selection is outlined, so the user sees where commands now act.
        EXPECT_EQ(p.PB(s.selectedAfter)->pen.Color, 0x00FF00);
    }
    // The keys go on from the Clip selected now.
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(p.pbFlag(), (s.selectedAfter + 1) % 6);
}

INSTANTIATE_TEST_SUITE_P(Table, ConsolidateSlots,
                         ::testing::Values(SlotCase{20, 15, 5, 5}, SlotCase{6, 23, 5, 5},
                                           // An empty undo Clip filled by the compaction: the
                                           // slot goes to the first empty Clip.
                                           SlotCase{4, 1, 4, 3}, SlotCase{5, 0, 5, 3},
                                           SlotCase{4, 9, 4, 2}));

}  // namespace

TEST_F(Consolidate, UndoSlotFollowsItsClipSoUndoNeverOverwritesAMovedImage) {
    // Clip 2's image was deleted (in the undo slot), and the compaction moves image 5 into
    // Clip 2: Undo gives the deleted image back in the first empty Clip instead.
    Fill({2, 5, 9});
    Probe().Select(2);
    PressKey(Qt::Key_Delete);
    Run(false);
    EXPECT_EQ(Probe().uFlag(), 2);
    Window().Undo1Click();
    ExpectHolds(0, 5, DirtyFor(5));
    ExpectHolds(1, 9, DirtyFor(9));
    ExpectHolds(2, 2, DirtyFor(2));

    // An occupied undo Clip is followed to its new place.
    Probe().Occupy(7, TaggedImage(7), 1);
    Probe().Select(7);
    // An earlier test may have left something there.
    QGuiApplication::clipboard()->clear();
    Window().Paste1Click();  // nothing on the clipboard: the undo slot stays
    Probe().SetUndoIndex(7);
    Run(false);
    EXPECT_EQ(Probe().uFlag(), 3);
}
