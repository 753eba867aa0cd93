// The session journal on disk: boards come back as written, a crash at any point leaves a whole
// board, damage loses only what is damaged, and each running program keeps to its own session.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>
#include <thread>

#include "clips/SessionFolders.h"
#include "clips/SessionJournal.h"
#include "clips/SessionReader.h"
#include "clips/SessionWriter.h"
#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "support/ScratchMount.h"

namespace {

TBitmap Picture(int number) {
    QImage image(4 + number % 3, 3, QImage::Format_RGB32);
    image.fill(qRgb(number, 255 - number, 7));
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

int Number(const TBitmap& bitmap) {
    return bitmap.Empty() ? 0 : qRed(bitmap.Image().pixel(0, 0));
}

// A board as numbers: "count selected | index:picture:flag ... | undo index:picture:flag".
std::string Describe(const TBoardSnapshot& board) {
    std::string text =
        std::to_string(board.clipCount) + " " + std::to_string(board.selected) + " |";
    for (const TBoardSnapshot::Clip& clip : board.clips) {
        text += " " + std::to_string(clip.index) + ":" + std::to_string(Number(clip.image)) + ":" +
                std::to_string(clip.flag);
    }
    return text + " | " + std::to_string(board.undoIndex) + ":" +
           std::to_string(Number(board.undoImage)) + ":" + std::to_string(board.undoFlag);
}

unsigned Mode(const QString& path) {
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

struct TCrash {};

class Journal : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    QString Root() const { return home.path() + QStringLiteral("/state/vistrel"); }

    // Three Clips of 18, one of them unsaved, and an undo image.
    TBoardSnapshot Before() const {
        TBoardSnapshot board;
        board.clipCount = 18;
        board.selected = 4;
        board.clips = {{0, 1, a, {}}, {4, 0, b, {}}, {9, 1, c, {}}};
        board.undoIndex = 4;
        board.undoFlag = 1;
        board.undoImage = d;
        return board;
    }
    // After a Consolidate that trimmed, a paste into Clip 3 and a Delete: b moved, c emptied
    // into the undo slot, a new picture e.
    TBoardSnapshot After() const {
        TBoardSnapshot board;
        board.clipCount = 6;
        board.selected = 3;
        board.clips = {{0, 1, a, {}}, {1, 0, b, {}}, {3, 1, e, {}}};
        board.undoIndex = 2;
        board.undoFlag = 1;
        board.undoImage = c;
        return board;
    }

    QTemporaryDir home;
    std::atomic<bool> notCancelled = false;
    TBitmap a = Picture(10), b = Picture(20), c = Picture(30), d = Picture(40), e = Picture(50);
};

TEST_F(Journal, ABoardComesBackAsWrittenInPrivateFiles) {
    TSessionWriter writer(Root());
    writer.Write(Before(), notCancelled);
    const QString folder = writer.Folder();
    ASSERT_FALSE(folder.isEmpty());
    const TRestoredBoard restored = ReadSession(folder);
    EXPECT_EQ(Describe(restored.board), Describe(Before()));
    EXPECT_TRUE(restored.lost.isEmpty());
    // The three Clips and the undo image.
    EXPECT_EQ(HeldImages(folder), 4);

    for (const QString& path : {Root(), folder}) {
        EXPECT_EQ(Mode(path), 0700u) << path.toStdString();
    }
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // The lock, the board and one record for each of the four pictures; no temporary file.
    EXPECT_EQ(files.size(), 6) << files.join(' ').toStdString();
    for (const QString& name : files) {
        EXPECT_EQ(Mode(folder + '/' + name), 0600u) << name.toStdString();
    }

    // The next board reuses what is on disk and takes away what it no longer names.
    writer.Write(After(), notCancelled);
    EXPECT_EQ(Describe(ReadSession(folder).board), Describe(After()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

TEST_F(Journal, ACrashBetweenAnyTwoFileOperationsLeavesOneWholeBoard) {
    const std::string before = Describe(Before());
    const std::string after = Describe(After());
    for (int crashAt = 0;; ++crashAt) {
        SCOPED_TRACE(crashAt);
        TSessionWriter writer(Root() + QString::number(crashAt));
        writer.Write(Before(), notCancelled);
        int operations = 0;
        writer.beforeOperation = [&] {
            if (operations++ == crashAt) {
                throw TCrash();
            }
        };
        bool crashed = false;
        try {
            writer.Write(After(), notCancelled);
        } catch (const TCrash&) {
            crashed = true;
        }
        const TRestoredBoard restored = ReadSession(writer.Folder());
        EXPECT_TRUE(restored.lost.isEmpty());
        const std::string found = Describe(restored.board);
        EXPECT_TRUE(found == before || found == after) << found;
        if (!crashed) {
            EXPECT_EQ(found, after);
            EXPECT_GT(crashAt, 4);
            break;
        }
    }
}

TEST_F(Journal, DamageLosesOnlyWhatIsDamaged) {
    TSessionWriter writer(Root());
    writer.Write(Before(), notCancelled);
    const QString folder = writer.Folder();
    const QString recordOfC = folder + '/' + ImageRecordName(c);
    const QString recordOfD = folder + '/' + ImageRecordName(d);

    // A record cut short by a power cut, and another gone.
    const QByteArray full = ReadWholeFile(recordOfC);
    WriteWholeFile(recordOfC, full.left(full.size() / 2));
    QFile::remove(recordOfD);
    // A file that is no part of the session.
    WriteWholeFile(folder + QStringLiteral("/notes.txt"), "foreign");
    TRestoredBoard restored = ReadSession(folder);
    EXPECT_EQ(Describe(restored.board), "18 4 | 0:10:1 4:20:0 | 4:0:0");
    EXPECT_EQ(restored.lost, QStringList({"Clip 9", "the undo image"}));

    // Without a readable board the sound images still come back, as unsaved, in their order.
    WriteWholeFile(folder + QStringLiteral("/board"), "garbage");
    restored = ReadSession(folder);
    EXPECT_EQ(Describe(restored.board), "6 2 | 0:10:1 1:20:1 | 2:0:0");
    EXPECT_EQ(restored.lost, QStringList({"the order of the Clips", "an image"}));
    EXPECT_EQ(HeldImages(folder), 3);
}

TEST_F(Journal, EachProgramKeepsItsOwnSessionAndOrphansAreTakenNewestFirst) {
    auto first = std::make_unique<TSessionJournal>(Root(), nullptr);
    auto second = std::make_unique<TSessionJournal>(Root(), nullptr);
    first->Post(Before());
    first->Flush();
    second->Post(After());
    second->Flush();
    ASSERT_NE(first->Folder(), second->Folder());
    EXPECT_EQ(SessionFolders(Root()).size(), 2);
    // Both run: neither is an orphan, and a third program takes neither.
    EXPECT_EQ(TakeOrphan(Root()), nullptr);
    EXPECT_EQ(TSessionLock::TryHold(first->Folder()), nullptr);

    // Ended as a kill would: the sessions stay, their locks go.
    const QString older = first->Folder();
    const QString newer = second->Folder();
    first.reset();
    std::unique_ptr<TOrphanSession> orphan = TakeOrphan(Root());
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->folder, older);
    EXPECT_EQ(orphan->heldImages, 4);
    // Held while it is restored: another program starting meanwhile does not take it too.
    EXPECT_EQ(TakeOrphan(Root()), nullptr);
    orphan.reset();
    second.reset();
    orphan = TakeOrphan(Root());
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->folder, newer);
}

TEST_F(Journal, TheUndoImageCountsAsHeldUnlessAClipHoldsTheSamePicture) {
    struct Case {
        const char* name;
        std::vector<TBoardSnapshot::Clip> clips;
        TBitmap undoImage;
        int held;
        bool heldUndoImage;
    };
    for (const Case& c :
         {Case{"nothing at all", {}, {}, 0, false}, Case{"only the undo image", {}, a, 1, true},
          Case{"a Clip and the undo image", {{0, 1, b, {}}}, a, 2, true},
          Case{"a Delete undone", {{0, 1, a, {}}}, a, 1, false}}) {
        SCOPED_TRACE(c.name);
        TBoardSnapshot board;
        board.clipCount = 18;
        board.clips = c.clips;
        board.undoImage = c.undoImage;
        {
            TSessionJournal journal(Root(), nullptr);
            journal.Post(board);
        }
        ASSERT_EQ(SessionFolders(Root()).size(), 1);
        const std::unique_ptr<TOrphanSession> orphan = TakeOrphan(Root());
        if (c.held == 0) {
            // Nothing to offer: the session goes without a question.
            EXPECT_EQ(orphan, nullptr);
            EXPECT_TRUE(SessionFolders(Root()).isEmpty());
            continue;
        }
        ASSERT_NE(orphan, nullptr);
        EXPECT_EQ(orphan->heldImages, c.held);
        EXPECT_EQ(orphan->heldUndoImage, c.heldUndoImage);
        RemoveSession(orphan->folder);
    }
}

TEST_F(Journal, EachFolderMadeIsSyncedInTheFolderItWasMadeInBeforeTheNextIsMade) {
    const QString state = home.path() + QStringLiteral("/.local/state/vistrel");
    std::vector<std::pair<QString, QString>> syncs;
    // Each sync with the deepest folder made by then.
    const auto record = [&](const QString& folder) {
        QString deepest = state;
        while (!QFileInfo::exists(deepest)) {
            deepest = QFileInfo(deepest).path();
        }
        syncs.emplace_back(folder, deepest);
    };
    MakePrivatePath(state, record);
    const QString local = home.path() + QStringLiteral("/.local");
    EXPECT_EQ(syncs, (std::vector<std::pair<QString, QString>>{
                         {home.path(), local},
                         {local, local + QStringLiteral("/state")},
                         {local + QStringLiteral("/state"), state}}));
    EXPECT_EQ(Mode(local), 0700u);
    // Folders already there are left as they are.
    syncs.clear();
    MakePrivatePath(state, record);
    EXPECT_TRUE(syncs.empty());
}

TEST_F(Journal, AWriteThatFailsOnAFullDiskLeavesNoPartOfItsFile) {
    ScratchMount disk(64 * 1024);
    if (!disk.IsMounted()) {
        GTEST_SKIP() << disk.Reason().toStdString();
    }
    // Noise does not deflate: its record cannot fit the disk.
    QImage noise(256, 256, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    }
    TBitmap large;
    large.SetImage(noise, TPixelFormat::pf32bit);
    TBoardSnapshot board;
    board.clipCount = 6;
    board.clips = {{0, 1, large, {}}};
    TSessionWriter writer(disk.Path() + QStringLiteral("/vistrel"));
    EXPECT_THROW(writer.Write(board, notCancelled), EPlatformError);
    ASSERT_FALSE(writer.Folder().isEmpty());
    EXPECT_EQ(QDir(writer.Folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("lock")});
}

TEST_F(Journal, SessionsThatNeverGotGoingAreRemovedOnceOld) {
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("/.new-old")));
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("/.new-young")));
    // Made two minutes ago.
    const timespec past{::time(nullptr) - 120, 0};
    const timespec times[2] = {past, past};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, (Root() + QStringLiteral("/.new-old")).toLocal8Bit().constData(),
                    times, 0),
        0);
    EXPECT_EQ(TakeOrphan(Root()), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/.new-old")));
    EXPECT_TRUE(QFileInfo::exists(Root() + QStringLiteral("/.new-young")));
}

TEST_F(Journal, EndingOnPurposeLeavesNothingAndALaterBoardIsNotWritten) {
    TSessionJournal journal(Root(), nullptr);
    journal.Post(Before());
    journal.Flush();
    ASSERT_TRUE(QFileInfo(journal.Folder()).isDir());
    journal.End();
    journal.Post(After());
    EXPECT_TRUE(
        QDir(Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(Journal, OnlyTheLatestOfQuickChangesIsWrittenAndNothingOlderRemains) {
    TSessionJournal journal(Root(), nullptr);
    TBoardSnapshot board = Before();
    for (int n = 1; n <= 50; ++n) {
        board.clips[0] = {0, n % 2, Picture(n), {}};
        journal.Post(board);
    }
    journal.Flush();
    EXPECT_EQ(Describe(ReadSession(journal.Folder()).board), Describe(board));
    // The lock, the board and the four pictures named: no record of an older state.
    EXPECT_EQ(QDir(journal.Folder()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

// Pictures stored in a hurry take their pixels' size on disk; deflated once the journal is idle,
// a flat one takes next to nothing, and comes back the same. A compaction given up for a new
// board leaves the stored record as it was and no temporary file.
TEST_F(Journal, RecordsStoredInAHurryAreDeflatedWhenIdleAndAGivenUpOneStaysWhole) {
    QImage flat(1024, 3000, QImage::Format_RGB32);
    flat.fill(qRgb(30, 60, 90));
    TBoardSnapshot board = Before();
    board.clips[0].image.SetImage(flat, TPixelFormat::pf32bit);
    const auto recordSize = [&board](const QString& folder) {
        return QFileInfo(folder + '/' + ImageRecordName(board.clips[0].image)).size();
    };
    const auto hurried = [](double /*done*/) { return true; };

    TSessionWriter writer(Root());
    writer.Write(board, notCancelled, hurried);
    const qint64 stored = recordSize(writer.Folder());
    EXPECT_GT(stored, flat.sizeInBytes());
    ASSERT_TRUE(writer.AnyStored());
    writer.CompactOne([] { return true; });
    EXPECT_EQ(recordSize(writer.Folder()), stored);
    EXPECT_EQ(QDir(writer.Folder()).entryList(QDir::Files | QDir::Hidden).size(), 6);
    EXPECT_TRUE(writer.AnyStored());
    writer.Remove();

    using namespace std::chrono_literals;
    TSessionJournal journal(Root(), nullptr, nullptr, {0ms, 100ms});
    journal.Post(board);
    journal.Flush();
    EXPECT_GT(recordSize(journal.Folder()), flat.sizeInBytes());
    for (int waited = 0; waited < 200 && recordSize(journal.Folder()) > (1 << 20); ++waited) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(recordSize(journal.Folder()), 1 << 20);
    const TRestoredBoard restored = ReadSession(journal.Folder());
    EXPECT_EQ(Describe(restored.board), Describe(board));
    EXPECT_EQ(restored.board.clips[0].image.Image(), flat);
}

TEST_F(Journal, AJournalThatCannotBeWrittenSaysWhyAndTriesAgainAtTheNextBoard) {
    // A file where the state folder should be: no folder can be made under it.
    const QString blocker = home.path() + QStringLiteral("/state");
    WriteWholeFile(blocker, "in the way");
    std::vector<QString> failures;
    std::mutex mutex;
    TSessionJournal journal(Root(), [&](const QString& reason) {
        const std::lock_guard lock(mutex);
        failures.push_back(reason);
    });
    journal.Post(Before());
    journal.Flush();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].contains(blocker)) << failures[0].toStdString();
    EXPECT_TRUE(journal.Folder().isEmpty());

    QFile::remove(blocker);
    journal.Post(After());
    journal.Flush();
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(Describe(ReadSession(journal.Folder()).board), Describe(After()));
}

}  // namespace
