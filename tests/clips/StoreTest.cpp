// The Clip store without a window: its operations, and the journal it keeps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "clips/ClipStore.h"
#include "clips/SessionReader.h"
#include "platform/base/FileIO.h"

namespace {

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

TEST(ClipStoreLayer, AMovedClipTakesItsFlagAndTheUndoSlotAlong) {
    TClipStore store;
    store.Add(12);
    store.Load(7, Picture(5));
    store.SetDirty(7, 1);
    store.RememberForUndo(7);
    store.MarkOccupied();
    store.Move(7, 2);
    EXPECT_EQ(Number(store.Picture(2)), 5);
    EXPECT_EQ(store.Dirty(2), 1);
    EXPECT_TRUE(store.Empty(7));
    EXPECT_EQ(store.Dirty(7), 0);
    EXPECT_EQ(store.OccupiedMarks()[2], 1);
    EXPECT_EQ(store.OccupiedMarks()[7], 0);
    EXPECT_EQ(store.UndoIndex(), 2);
    EXPECT_EQ(store.Occupancy(), std::vector<int>({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ClipStoreLayer, EveryChangeReachesTheJournalAndABoardRebuildsFromIt) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TClipStore store;
    store.Add(18);
    store.KeepJournal(home.path(), nullptr);
    store.Load(3, Picture(9));
    store.SetDirty(3, 1);
    store.RememberForUndo(3);
    store.Load(3, Picture(8));
    store.Select(3);
    store.Add(6);
    store.FlushJournal();
    const TRestoredBoard restored = ReadSession(store.JournalFolder());

    TClipStore rebuilt;
    rebuilt.Rebuild(restored.board);
    EXPECT_EQ(rebuilt.Count(), 24);
    EXPECT_EQ(rebuilt.Selected(), 3);
    EXPECT_EQ(Number(rebuilt.Picture(3)), 8);
    EXPECT_EQ(rebuilt.Dirty(3), 1);
    EXPECT_EQ(rebuilt.UndoIndex(), 3);
    EXPECT_EQ(rebuilt.UndoDirty(), 1);
    rebuilt.LoadFromUndo(0);
    EXPECT_EQ(Number(rebuilt.Picture(0)), 9);

    const QString folder = store.JournalFolder();
    store.EndSession();
    EXPECT_FALSE(QFile::exists(folder));
}

TEST(ClipStoreLayer, AJournalThatCannotBeWrittenWarnsOnceAndTriesAgain) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString blocker = home.path() + QStringLiteral("/state");
    WriteWholeFile(blocker, "in the way");
    std::vector<QString> warnings;
    TClipStore store;
    store.Add(6);
    store.KeepJournal(blocker + QStringLiteral("/vistrel"),
                      [&](const QString& reason) { warnings.push_back(reason); });
    for (int n = 1; n <= 3; ++n) {
        store.Load(0, Picture(n));
        store.FlushJournal();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(warnings.size(), 1u);
    QFile::remove(blocker);
    store.Load(1, Picture(4));
    store.FlushJournal();
    EXPECT_EQ(HeldImages(store.JournalFolder()), 2);
}

}  // namespace
