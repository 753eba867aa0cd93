// The Clip store without a window: the board's operations and what each reports, and the
// journal it keeps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <numeric>
#include <utility>
#include <vector>

#include "clips/ClipStore.h"
#include "clips/SessionReader.h"
#include "platform/base/FileIO.h"

namespace {

// The number is kept in the red channel, so it has to lie between 1 and 255: Number() gives it
// back from the first pixel, and 0 stands for an empty picture.
TBitmap Picture(int number) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(number, 0, 0));
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

int Number(const TBitmap& bitmap) {
    return bitmap.Empty() ? 0 : qRed(bitmap.Image().pixel(0, 0));
}

// What the board reports: the Clips it says changed, in order, and its changes for the journal.
class Reports {
  public:
    explicit Reports(TBoard& board) {
        QObject::connect(&board, &TBoard::ClipChanged, &context_,
                         [this](int index) { clips_.push_back(index); });
        QObject::connect(&board, &TBoard::Changed, &context_, [this] { ++changes_; });
    }

    // The reports since the last call, which forgets them.
    std::vector<int> Clips() { return std::exchange(clips_, {}); }
    int Changes() { return std::exchange(changes_, 0); }

  private:
    QObject context_;
    std::vector<int> clips_;
    int changes_ = 0;
};

TEST(ClipStoreLayer, AMovedClipTakesItsFlagAndTheUndoSlotAlong) {
    TClipStore store;
    TBoard& board = store.Board();
    board.Add(12);
    board.Replace(7, Picture(5), 1);
    // Marks the Clips occupied at this moment, so it has to come after the Replace that fills Clip
    // 7 and before the Move that should carry the mark.
    board.MarkOccupied();
    board.Move(7, 2);
    EXPECT_EQ(Number(store.Budget().FetchPicture(2)), 5);
    EXPECT_EQ(board.Dirty(2), 1);
    EXPECT_TRUE(board.Empty(7));
    EXPECT_EQ(board.Dirty(7), 0);
    EXPECT_EQ(board.OccupiedMarks()[2], 1);
    EXPECT_EQ(board.OccupiedMarks()[7], 0);
    // No call here sets the undo slot's index directly: Replace left it at Clip 7 and Move took it
    // to 2.
    EXPECT_EQ(board.UndoIndex(), 2);
    EXPECT_EQ(board.Occupancy(), std::vector<int>({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ClipStoreLayer, EachOperationReportsEveryClipItChangesOnce) {
    TClipStore store;
    TBoard& board = store.Board();
    board.Add(6);
    // Made after Add, so the reports of the six new Clips are not counted.
    Reports reports(board);

    board.Replace(4, Picture(1), 1);  // a paste
    EXPECT_EQ(reports.Clips(), std::vector<int>({4}));
    EXPECT_EQ(reports.Changes(), 1);
    board.Replace(4, TBitmap(), 0);  // Delete
    EXPECT_EQ(reports.Clips(), std::vector<int>({4}));
    EXPECT_EQ(reports.Changes(), 1);
    // Selects another Clip first, to show that Undo brings the selection back to the Clip it
    // restores. The selection and the undo each count as a change for the journal, hence 2, while
    // only Clip 4 is repainted.
    board.Select(0);
    board.Undo();
    EXPECT_EQ(reports.Clips(), std::vector<int>({4}));
    EXPECT_EQ(reports.Changes(), 2);
    EXPECT_EQ(board.Selected(), 4);
    EXPECT_EQ(Number(board.Slot(4).Pixels()), 1);
    EXPECT_EQ(board.Dirty(4), 1);
    board.Fill(1, Picture(2), 1);  // files dropped together
    board.Fill(2, Picture(3), 1);
    EXPECT_EQ(reports.Clips(), std::vector<int>({1, 2}));
    EXPECT_EQ(reports.Changes(), 2);
    board.MarkOccupied();
    // The Clip moved from and the one moved to are both reported, the lower index first, whatever
    // the direction of the move.
    board.Move(4, 0);
    EXPECT_EQ(reports.Clips(), std::vector<int>({0, 4}));
    EXPECT_EQ(reports.Changes(), 1);

    // Neither the selection, nor a flag, nor the undo slot's Clip, nor new Clips change what a
    // Clip shows.
    board.Select(2);
    board.SetDirty(2, 0);
    board.SetUndoIndex(3);
    // The four calls each give the journal something to write. The board now has 12 Clips, which
    // the list of every index below relies on.
    board.Add(6);
    EXPECT_TRUE(reports.Clips().empty());
    EXPECT_EQ(reports.Changes(), 4);

    const TBoardSnapshot snapshot = board.Snapshot();
    board.ClearAll();
    std::vector<int> every(12);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(reports.Clips(), every);
    EXPECT_EQ(reports.Changes(), 1);
    board.Rebuild(snapshot);  // a restore
    EXPECT_EQ(reports.Clips(), every);
    EXPECT_EQ(reports.Changes(), 1);
    // Picture 1 was moved from Clip 4 to Clip 0 before the snapshot, so that is where the restore
    // puts it.
    EXPECT_EQ(Number(board.Slot(0).Pixels()), 1);
}

TEST(ClipStoreLayer, EveryChangeReachesTheJournalAndABoardRebuildsFromIt) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TClipStore store;
    TBoard& board = store.Board();
    board.Add(18);
    // The journal starts on a board that already has 18 Clips, so it has to record what is there
    // and not just later changes; the rebuilt board has 18 + 6 = 24.
    store.Journal().KeepJournal(home.path(), nullptr);
    board.Fill(3, Picture(9), 1);
    // The second picture in the same Clip pushes the first into the undo slot, with its flag. Undo
    // on the rebuilt board therefore brings back 9.
    board.Replace(3, Picture(8), 1);
    board.Select(3);
    board.Add(6);
    // The session is read from the disk while the store is still alive, so what is pending has to
    // be written first.
    store.Journal().FlushJournal();
    const TRestoredBoard restored = ReadSession(store.Journal().SessionFolder());

    TClipStore rebuilt;
    rebuilt.Board().Rebuild(restored.board);
    EXPECT_EQ(rebuilt.Board().Count(), 24);
    EXPECT_EQ(rebuilt.Board().Selected(), 3);
    EXPECT_EQ(Number(rebuilt.Budget().FetchPicture(3)), 8);
    EXPECT_EQ(rebuilt.Board().Dirty(3), 1);
    EXPECT_EQ(rebuilt.Board().UndoIndex(), 3);
    EXPECT_EQ(rebuilt.Board().UndoDirty(), 1);
    rebuilt.Board().Undo();
    EXPECT_EQ(Number(rebuilt.Budget().FetchPicture(3)), 9);

    // Kept before the session ends, as the path is needed afterwards to see that the folder is
    // gone.
    const QString folder = store.Journal().SessionFolder();
    store.Journal().EndSession();
    EXPECT_FALSE(QFile::exists(folder));
}

TEST(ClipStoreLayer, AJournalThatCannotBeWrittenWarnsOnceAndTriesAgain) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // An ordinary file stands where the journal needs a folder, so no folder can be made below it.
    // Unlike a folder without write permission, this also stops a test run as root.
    const QString blocker = home.path() + QStringLiteral("/state");
    WriteWholeFile(blocker, "in the way");
    std::vector<QString> warnings;
    TClipStore store;
    store.Board().Add(6);
    store.Journal().KeepJournal(blocker + QStringLiteral("/vistrel"),
                                [&](const QString& reason) { warnings.push_back(reason); });
    // Three changes, each flushed and followed by the event loop, give three failed attempts but a
    // single warning.
    for (int n = 1; n <= 3; ++n) {
        store.Board().Fill(0, Picture(n), 0);
        store.Journal().FlushJournal();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(warnings.size(), 1u);
    QFile::remove(blocker);
    store.Board().Fill(1, Picture(4), 0);
    store.Journal().FlushJournal();
    // Clip 0's last picture, which could not be written before, and Clip 1's new one: the attempt
    // that succeeds also catches up on what the failed ones left out.
    EXPECT_EQ(HeldImages(store.Journal().SessionFolder()), 2);
}

}  // namespace
