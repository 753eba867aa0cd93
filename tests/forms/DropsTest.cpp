/*
 * Drops files on the main window and checks which Clips receive them, which boxes appear, and what
 * becomes of the unsaved flags, the selection and the undo slot. Several files fill the empty
 * Clips in order, while a single file goes into the selected Clip if it lands on its thumbnail and
 * into the first empty Clip otherwise. A case prepares the board through the probe, queues the
 * answer to a question before the drop, and reads the board and `dialogs` afterwards. Pictures get
 * different widths, so a Clip's width tells which file it holds.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <map>
#include <set>

#include "forms/main/ScrollBox.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/widgets/Image.h"
#include "support/DropFixture.h"

namespace {

// --- Several files ------------------------------------------------------------------------

struct SeveralCase {
    // Becomes the end of the gtest name, so it has to be unique within the table and free of
    // spaces and punctuation.
    const char* name;
    std::set<int> empty;  // every other Clip is occupied; {all} for none occupied
    QStringList files;    // names; each holds a picture 10 + its position wide
    QString text;         // the one box shown, empty for none
    QString caption;
    std::map<int, int> filled;  // Clip -> position of the file it receives
};

std::set<int> AllClips() {
    std::set<int> all;
    for (int i = 0; i < 18; ++i) {
        all.insert(i);
    }
    return all;
}

// Turns a list of occupied Clips into the set of empty ones that OccupyAllBut takes: AllBut({0,
// 3}) gives 1, 2 and 4 to 17.
std::set<int> AllBut(std::set<int> occupied) {
    std::set<int> empty = AllClips();
    for (int i : occupied) {
        empty.erase(i);
    }
    return empty;
}

class SeveralFiles : public Drops, public ::testing::WithParamInterface<SeveralCase> {};

// Dropping on the selected Clip's thumbnail is deliberate: with several files the drop point plays
// no part, so even an occupied Clip 6 brings up no replace question.
TEST_P(SeveralFiles, FillTheEmptyClipsInOrderAndLeaveTheRestAlone) {
    const SeveralCase& c = GetParam();
    OccupyAllBut(c.empty);
    QStringList paths;
    for (int k = 0; k < c.files.size(); ++k) {
        // The width encodes the position in the drop: the file at position 2 is 12 wide.
        paths << File(c.files[k], 10 + k);
    }
    Probe().Select(6);
    Probe().SetUndoIndex(9);
    // Read before the drop, so each Clip that `filled` does not name has to keep the width it had.
    std::vector<int> expected = Widths();
    for (const auto& [clip, file] : c.filled) {
        expected[clip] = 10 + file;
    }

    Drop(paths, OnThumbnail(6));

    if (c.text.isEmpty()) {
        EXPECT_TRUE(dialogs.messages.empty());
    } else {
        // Stops the test here if there is no box, since the next lines index the first one.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.text);
        EXPECT_EQ(dialogs.messages[0].caption, c.caption);
    }
    EXPECT_EQ(Widths(), expected);
    for (int i = 0; i < Probe().ClipCt(); ++i) {
        // Only a loaded file raises the unsaved flag; Clips that were occupied beforehand stay at
        // 0.
        EXPECT_EQ(Flag(i), c.filled.contains(i) ? 1 : 0) << "Clip " << i;
    }
    for (const auto& [clip, file] : c.filled) {
        EXPECT_EQ(Probe().IM(clip)->Picture().Width(), 10 + file);
    }
    EXPECT_EQ(Probe().pbFlag(), 6);
    EXPECT_EQ(Probe().uFlag(), 9);
    // Only empty Clips are written to, so there is no old picture to keep for undo, and the
    // selection and undo slot stay at 6 and 9.
    EXPECT_TRUE(Probe().ubmp().Empty());
}

// The box lists the occupied Clips, so the one free Clip, 7, is absent from the numbers.
const QString kAllButSeven = QStringLiteral(
    "Clip  0 1 2 3 4 5 6 8 9 10 11 12 13 14 15 16 17 in use and will not be "
    "overwritten");

// The box names the occupied Clips of the whole grid, even those past the last one filled: with 2
// and 16 empty, 17 is listed too. Surplus files are left out without a box of their own. A name
// that is not taken uses up no Clip: in the last case position 0 is skipped, position 1 goes to
// Clip 0, Clip 1 is in use, position 2 is skipped and position 3 goes to Clip 2.
INSTANTIATE_TEST_SUITE_P(
    Table, SeveralFiles,
    ::testing::Values(
        SeveralCase{"ClipsZeroAndThreeInUse",
                    AllBut({0, 3}),
                    {"a.jpg", "b.jpg", "c.jpg"},
                    "Clip  0 3 in use and will not be overwritten",
                    "Multiple Paste",
                    {{1, 0}, {2, 1}, {4, 2}}},
        SeveralCase{"EveryClipInUse", {}, {"a.jpg", "b.bmp"}, "No empty Clips", "Sorry", {}},
        SeveralCase{"OneEmptyClipTakesTheFirstFile",
                    {7},
                    {"a.jpg", "b.jpg", "c.jpg"},
                    kAllButSeven,
                    "Multiple Paste",
                    {{7, 0}}},
        SeveralCase{"NoClipInUse",
                    AllClips(),
                    {"a.jpg", "b.BMP", "c.Jpg"},
                    "",
                    "",
                    {{0, 0}, {1, 1}, {2, 2}}},
        SeveralCase{"MoreFilesThanEmptyClips",
                    {2, 16},
                    {"a.jpg", "b.jpg", "c.jpg", "d.jpg"},
                    "Clip  0 1 3 4 5 6 7 8 9 10 11 12 13 14 15 17 in use and will not be "
                    "overwritten",
                    "Multiple Paste",
                    {{2, 0}, {16, 1}}},
        SeveralCase{"FilesNotTakenLeaveTheirClipToTheNext",
                    AllBut({1}),
                    {"notes.txt", "a.jpg", "b.jpeg", "c.bmp", "d"},
                    "Clip  1 in use and will not be overwritten",
                    "Multiple Paste",
                    {{0, 1}, {2, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drops, ACorruptFileAmongSeveralEndsTheDropAndKeepsWhatCameBefore) {
    // These bytes open a JPEG but nothing follows, so the file passes the check of its extension
    // and fails only when it is decoded.
    const QString bad = RawFile(QStringLiteral("broken.jpg"), QByteArray("\xff\xd8\xff", 3));
    Drop({File("a.jpg", 11), bad, File("c.jpg", 13)}, OnThumbnail(1));

    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].text.contains(bad)) << Errors()[0].text.toStdString();
    EXPECT_EQ(Errors()[0].caption, QStringLiteral("Vistrel"));
    EXPECT_EQ(Width(0), 11);
    EXPECT_EQ(Flag(0), 1);
    // Clip 2 is checked as well as Clip 1: c.jpg is a good file, yet it is not loaded, because the
    // error ends the whole drop instead of skipping one file.
    for (int i : {1, 2}) {
        EXPECT_TRUE(Probe().bmp(i).Empty());
        EXPECT_EQ(Flag(i), 0);
    }
    // The drop has ended: the next one is taken in.
    Drop({File("d.jpg", 14), File("e.jpg", 15)}, OnThumbnail(1));
    // Clip 0 still holds a.jpg, so the second drop starts at Clip 1.
    EXPECT_EQ(Width(1), 14);
    EXPECT_EQ(Width(2), 15);
}

// Opening a FIFO used to wait for a writer for good, with the window frozen.
TEST_F(Drops, AFileThatIsNotRegularAmongSeveralEndsTheDropAsACorruptOneDoes) {
    const QString pipe = files.filePath(QStringLiteral("pipe.jpg"));
    // Without the pipe the drop would fail for another reason, a missing file, so its creation is
    // asserted first.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Drop({File("a.jpg", 11), pipe, File("c.jpg", 13)}, OnThumbnail(1));

    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text,
              QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(pipe));
    EXPECT_EQ(Width(0), 11);
    EXPECT_TRUE(Probe().bmp(1).Empty());
    EXPECT_TRUE(Probe().bmp(2).Empty());
}

// --- One file on the selected Clip ----------------------------------------------------------

struct ReplaceCase {
    const char* name;
    // None has to work like Cancel: without an explicit OK the picture stays.
    Dialogs::Answer answer;
    bool replaced;
};

class OneFileOnAnOccupiedSelectedClip : public Drops,
                                        public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(OneFileOnAnOccupiedSelectedClip, AsksBeforeReplacing) {
    const ReplaceCase& c = GetParam();
    // The starting values differ from those a replacement leaves, so either outcome shows: width
    // 77 against 41, flag 0 against 1, undo slot 2 against 5.
    Probe().Occupy(5, Picture(77), 0);
    Probe().Select(5);
    Probe().SetUndoIndex(2);
    // Queued before the drop because the question is asked while the drop is being handled.
    dialogs.answers.push_back(c.answer);

    Drop({File("new.bmp", 41)}, OnThumbnail(5));

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Replace Image?"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Clip5 is not Empty"));
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::OKCancel);
    EXPECT_EQ(Width(5), c.replaced ? 41 : 77);
    EXPECT_EQ(Probe().IM(5)->Picture().Width(), c.replaced ? 41 : 77);
    EXPECT_EQ(Flag(5), c.replaced ? 1 : 0);
    EXPECT_EQ(Probe().uFlag(), c.replaced ? 5 : 2);
    // A replacement keeps the old picture, 77 wide, for undo; after a refusal the undo picture is
    // still empty and its width is 0.
    EXPECT_EQ(Probe().ubmp().Width(), c.replaced ? 77 : 0);
    EXPECT_EQ(Probe().IM(5)->toolTip(), c.replaced ? QStringLiteral("W: 41 H: 30") : QString());
    EXPECT_EQ(Probe().pbFlag(), 5);
}

INSTANTIATE_TEST_SUITE_P(Answers, OneFileOnAnOccupiedSelectedClip,
                         ::testing::Values(ReplaceCase{"Cancel", Dialogs::Answer::Cancel, false},
                                           ReplaceCase{"Unanswered", Dialogs::Answer::None, false},
                                           ReplaceCase{"OK", Dialogs::Answer::OK, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The undo slot moves to Clip 8 although nothing was replaced, and its picture is empty because
// that is what the Clip held before.
TEST_F(Drops, OneFileOnAnEmptySelectedClipLoadsWithoutAQuestion) {
    Probe().Select(8);
    Drop({File("photo.JPG", 23)}, OnThumbnail(8));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Width(8), 23);
    EXPECT_EQ(Flag(8), 1);
    EXPECT_EQ(Probe().uFlag(), 8);
    EXPECT_TRUE(Probe().ubmp().Empty());
    EXPECT_EQ(Probe().IM(8)->toolTip(), QStringLiteral("W: 23 H: 30"));
}

// No bytes count as an empty picture, not as a read failure. The drop therefore goes through like
// any replacement: the flag rises, and the old picture, 60 wide, is kept for undo.
TEST_F(Drops, AFileOfNoBytesEmptiesTheSelectedClipWithoutAnError) {
    Probe().Occupy(3, Picture(60), 0);
    Probe().Select(3);
    dialogs.answers.push_back(Dialogs::Answer::OK);
    Drop({RawFile(QStringLiteral("nothing.bmp"), {})}, OnThumbnail(3));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Probe().bmp(3).Empty());
    EXPECT_EQ(Flag(3), 1);
    EXPECT_EQ(Probe().uFlag(), 3);
    EXPECT_EQ(Probe().ubmp().Width(), 60);
    EXPECT_EQ(Probe().IM(3)->toolTip(), QStringLiteral("Empty"));
    // It looks like any other empty Clip.
    EXPECT_EQ(Probe().IM(3)->Picture().Image(), Probe().IM(4)->Picture().Image());
}

// The user has agreed to the replacement, but the file then fails to load. Neither the Clip nor
// the undo slot may have changed by that point, or a bad file would cost the user a picture.
TEST_F(Drops, AFileThatCannotBeReadLeavesTheSelectedClipAndTheUndoSlotAlone) {
    Probe().Occupy(5, Picture(77), 0);
    Probe().Select(5);
    Probe().SetUndoIndex(2);
    dialogs.answers.push_back(Dialogs::Answer::OK);
    // The first two letters are those of a bitmap file, but the text after them is no valid
    // header.
    const QString bad = RawFile(QStringLiteral("bad.bmp"), QByteArray("BM not a bitmap"));
    Drop({bad}, OnThumbnail(5));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].text.contains(bad));
    EXPECT_EQ(Width(5), 77);
    EXPECT_EQ(Flag(5), 0);
    EXPECT_EQ(Probe().uFlag(), 2);
}

TEST_F(Drops, AFileThatIsGoneIsReportedWithItsName) {
    const QString missing = files.filePath(QStringLiteral("gone.jpg"));
    Drop({missing}, OffTheSelection());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].text.contains(missing));
    EXPECT_TRUE(Probe().bmp(0).Empty());
}

// --- One file elsewhere ----------------------------------------------------------------------

struct FirstEmptyCase {
    const char* name;
    std::set<int> empty;
    // The lowest number in `empty`, which is the Clip the box has to name.
    int target;
};

class OneFileOffTheSelectedClip : public Drops,
                                  public ::testing::WithParamInterface<FirstEmptyCase> {};

// Unlike a file dropped on the selected Clip, which raises the flag to 1, one that goes to the
// first empty Clip leaves the flag at 0. The undo slot moves to the Clip in both cases, while the
// selection stays where it was.
TEST_P(OneFileOffTheSelectedClip, GoesToTheFirstEmptyClipAndKeepsItsUnsavedFlag) {
    const FirstEmptyCase& c = GetParam();
    OccupyAllBut(c.empty);
    Probe().Select(0);
    // Clip 10 is not the selected one, so the pointer's position does not choose the target.
    Drop({File("a.jpg", 33)}, OnThumbnail(10));
    ASSERT_EQ(dialogs.Texts(),
              std::vector<QString>{QStringLiteral("Empty Clip at %1").arg(c.target)});
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Vistrel"));
    EXPECT_EQ(Width(c.target), 33);
    EXPECT_EQ(Flag(c.target), 0);
    EXPECT_EQ(Probe().uFlag(), c.target);
    EXPECT_TRUE(Probe().ubmp().Empty());
    EXPECT_EQ(Probe().pbFlag(), 0);
}

// The two rows cover a gap after occupied Clips and the far end of the grid, where the search has
// to reach Clip 17.
INSTANTIATE_TEST_SUITE_P(Table, OneFileOffTheSelectedClip,
                         ::testing::Values(FirstEmptyCase{"ClipTwo", AllBut({0, 1}), 2},
                                           FirstEmptyCase{"LastClip", {17}, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drops, OneFileWithNoEmptyClipChangesNothing) {
    OccupyAllBut({});
    Probe().Select(0);
    const std::vector<int> before = Widths();
    Drop({File("a.jpg", 33)}, OnThumbnail(10));
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{QStringLiteral("No Available Clips")});
    EXPECT_EQ(Widths(), before);
    // The test sets no undo slot, so 1 is the value it had before the drop.
    EXPECT_EQ(Probe().uFlag(), 1);
}

struct ExtensionCase {
    const char* name;
    const char* fileName;
    bool taken;
};

class OneFileByExtension : public Drops, public ::testing::WithParamInterface<ExtensionCase> {};

// A refused file still gets the box that names the empty Clip, so the text is the same in each
// case, and only the Clip's width and the undo slot tell whether the file was loaded.
TEST_P(OneFileByExtension, IsTakenOnlyForJpgAndBmpInAnyCase) {
    const ExtensionCase& c = GetParam();
    Probe().Select(0);
    Drop({File(QString::fromUtf8(c.fileName), 19)}, OnThumbnail(10));
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{QStringLiteral("Empty Clip at 0")});
    EXPECT_EQ(Width(0), c.taken ? 19 : 0);
    EXPECT_EQ(Probe().uFlag(), c.taken ? 0 : 1);
}

// The extension is what follows the last dot: a.b.c.jpg is taken, a.jpg.txt is not, and a bare jpg
// has no dot and so no extension. The spelling jpeg is refused here just as in a drop of several
// files.
INSTANTIATE_TEST_SUITE_P(Table, OneFileByExtension,
                         ::testing::Values(ExtensionCase{"UpperJpg", "A.JPG", true},
                                           ExtensionCase{"LowerJpg", "a.jpg", true},
                                           ExtensionCase{"MixedBmp", "a.bMp", true},
                                           ExtensionCase{"DotsBeforeTheExtension", "a.b.c.jpg",
                                                         true},
                                           ExtensionCase{"Jpeg", "a.jpeg", false},
                                           ExtensionCase{"TextFile", "notes.txt", false},
                                           ExtensionCase{"JpgThenMore", "a.jpg.txt", false},
                                           ExtensionCase{"NoExtension", "jpg", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Where a single file lands -------------------------------------------------------------

struct EdgeCase {
    const char* name;
    QPoint inside;  // in the selected thumbnail's pixels
    bool onSelected;
};

class DropPoint : public Drops, public ::testing::WithParamInterface<EdgeCase> {};

// The outermost pixel on each side does not count: of the thumbnail's pixels 0 to 138, only 1 to
// 137 do. The board starts empty, so a miss sends the file to Clip 0, and the two widths show
// which way the drop was taken.
TEST_P(DropPoint, OnlyTheInnerPixelsOfTheSelectedThumbnailCount) {
    const EdgeCase& c = GetParam();
    Probe().Select(7);
    Drop({File("a.jpg", 21)}, OnThumbnail(7, c.inside));
    EXPECT_EQ(Width(7), c.onSelected ? 21 : 0);
    EXPECT_EQ(Width(0), c.onSelected ? 0 : 21);
}

// The edge rows vary one coordinate and hold the other at 69, the middle, so a failure points at a
// single side.
INSTANTIATE_TEST_SUITE_P(Table, DropPoint,
                         ::testing::Values(EdgeCase{"LeftEdge", {0, 69}, false},
                                           EdgeCase{"JustInsideLeft", {1, 69}, true},
                                           EdgeCase{"JustInsideRight", {137, 69}, true},
                                           EdgeCase{"RightEdge", {138, 69}, false},
                                           EdgeCase{"TopEdge", {69, 0}, false},
                                           EdgeCase{"JustInsideTop", {69, 1}, true},
                                           EdgeCase{"JustInsideBottom", {69, 137}, true},
                                           EdgeCase{"BottomEdge", {69, 138}, false},
                                           EdgeCase{"InsideCorner", {1, 137}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drops, TheDropPointFollowsTheGridsScrolling) {
    // Adds Clips first, so that the grid is tall enough to scroll to 150.
    Window().bAddClick();
    Probe().Select(13);
    Window().sbMain->SetVertPosition(150);
    // A scroll position cut short by the range would leave the grid elsewhere and test less than
    // intended, so it is asserted.
    ASSERT_EQ(Window().sbMain->VertPosition(), 150);
    Drop({File("a.jpg", 21)}, OnThumbnail(13));
    EXPECT_EQ(Width(13), 21);
}

// A thumbnail scrolled up keeps its place in the grid, and that place can fall behind the control
// panel. A drop there must not count as a hit on the selected Clip, so the file goes to Clip 0
// with the usual box.
TEST_F(Drops, ASelectedClipScrolledOutOfSightIsNotUnderTheControlPanel) {
    Window().bAddClick();
    Probe().Select(1);
    Window().sbMain->SetVertPosition(150);
    // The first row's thumbnails start at 22 in the grid, so pixel 100 of Clip 1 scrolled by 150
    // lies at 22 + 100 - 150 = -28, above the visible part.
    const QPoint hidden = OnThumbnail(1, {69, 100});
    ASSERT_LT(hidden.y(), Window().pCtls->height());
    Drop({File("a.jpg", 21)}, hidden);
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{QStringLiteral("Empty Clip at 0")});
    EXPECT_EQ(Width(0), 21);
    EXPECT_TRUE(Probe().bmp(1).Empty());
}

// With rollover on, a pointer entering a thumbnail can change the selection between the release
// and the loading. The target has to follow the selection at the release, Clip 1; otherwise Clip
// 9, under the pointer, would pass for the selected one and take the file without a box.
TEST_F(Drops, ARolloverAfterTheReleaseDoesNotRedirectTheDrop) {
    Window().cbRollOver->setChecked(true);
    Probe().Select(1);
    // Runs once the button is released and sends Clip 9 the enter event that a real pointer would
    // cause.
    afterRelease = [this] {
        QEnterEvent enter(QPointF(69, 69), QPointF(69, 69), QPointF(69, 69));
        QApplication::sendEvent(Probe().IM(9), &enter);
    };
    Drop({File("a.jpg", 21)}, OnThumbnail(9));
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{QStringLiteral("Empty Clip at 0")});
    EXPECT_EQ(Width(0), 21);
    EXPECT_TRUE(Probe().bmp(9).Empty());
}

// --- What a drag brings -------------------------------------------------------------------

TEST_F(Drops, APathLongerThan255CharactersIsTakenWhole) {
    QString folder = files.path();
    // The length comes from nested folders because common file systems limit a single name to 255
    // bytes; each name added here has 38 characters.
    while (folder.size() < 300) {
        folder += QStringLiteral("/a-folder-with-a-long-name-for-the-path");
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/picture.jpg");
    WriteWholeFile(path, EncodeJpeg(Picture(27)));
    Probe().Select(4);
    Drop({path}, OnThumbnail(4));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Width(4), 27);
}

TEST_F(Drops, OnlyLocalFilesCountAndUriListCommentsAreNoFiles) {
    const QString path = File("a.jpg", 17);
    QMimeData data;
    // Three lines, of which only the last names a local file: a comment, a remote address and the
    // picture. If either of the others counted, the drop would be one of several files.
    data.setData(QStringLiteral("text/uri-list"),
                 "# a comment line\r\nhttps://example.org/b.jpg\r\n" +
                     QUrl::fromLocalFile(path).toEncoded() + "\r\n");
    Probe().Select(9);
    DropData(data, OnThumbnail(9));
    EXPECT_TRUE(dragAccepted);
    EXPECT_EQ(dropAction, Qt::CopyAction);
    // One file: the one-file path, with no "Multiple Paste" box.
    EXPECT_TRUE(dialogs.messages.empty());
    // Clip 9 tells the two paths apart: a drop of several files would have begun filling at Clip
    // 0.
    EXPECT_EQ(Width(9), 17);
}

struct RefusedCase {
    const char* name;
    // Left empty, it makes the test offer a real local file instead, so that only the drag's
    // actions can be the cause of the refusal.
    QByteArray uriList;
    Qt::DropActions actions;
};

class RefusedDrag : public Drops, public ::testing::WithParamInterface<RefusedCase> {};

// Refusal has to show while the drag is over the window, through dragAccepted, and nothing may be
// loaded. Clip 1 lies under the pointer and Clip 0 is the first empty one, so both are checked.
TEST_P(RefusedDrag, ChangesNothing) {
    const RefusedCase& c = GetParam();
    const QString path = File("a.jpg", 17);
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 c.uriList.isEmpty() ? QUrl::fromLocalFile(path).toEncoded() : c.uriList);
    DropData(data, OnThumbnail(1), c.actions);
    EXPECT_FALSE(dragAccepted);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(Probe().bmp(0).Empty());
    EXPECT_TRUE(Probe().bmp(1).Empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedDrag,
                         ::testing::Values(RefusedCase{"RemoteUrlsOnly",
                                                       "https://example.org/b.jpg\r\n",
                                                       Qt::CopyAction},
                                           // Taking a moved file would have its source delete it.
                                           RefusedCase{"MoveOnly", {}, Qt::MoveAction}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drops, BringsTheWindowToTheFront) {
    // The viewer is made the active window first and waited for; if the main window were active
    // already, the final check would pass without the drop doing anything.
    viewer->show();
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    Drop({File("a.jpg", 17)}, OnThumbnail(1));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
}

}  // namespace
