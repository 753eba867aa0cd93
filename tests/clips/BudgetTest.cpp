// The pixel budget: pictures past it leave memory, least recently used first, only once the
// journal has them, and come back exactly as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "clips/ClipStore.h"
#include "clips/PixelBudgetSize.h"
#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/BmpWriter.h"
#include "support/BmpBuilder.h"

namespace {

constexpr int kSide = 256;
// Each picture takes 256 KiB at 32 bits a pixel: two fit in the budget, a third does not.
constexpr qint64 kBudget = 600 * 1024;

TBitmap Picture(int number) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            image.setPixel(x, y, qRgb(number, x, y));
        }
    }
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

void ExpectSame(const TBitmap& a, const TBitmap& b) {
    EXPECT_EQ(a.Image(), b.Image());
    EXPECT_EQ(a.Image().format(), b.Image().format());
    EXPECT_EQ(a.PixelFormat(), b.PixelFormat());
    EXPECT_EQ(a.Image().colorTable(), b.Image().colorTable());
    EXPECT_EQ(a.SourceBytes(), b.SourceBytes());
}

class Budget : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        board.Add(12);
        // The Clips whose pixels left memory, in the order the board reported them.
        QObject::connect(&board, &TBoard::ClipChanged, &board, [this](int index) {
            if (board.Released(index)) {
                released.push_back(index);
            }
        });
    }

    void Keep(const QString& root, qint64 budget = kBudget) {
        store.Journal().KeepJournal(root, [this](const QString&) { ++warnings; });
        store.Budget().KeepWithin(budget);
    }

    // The journal has written everything, and the store has heard of it.
    void Settle() {
        store.Journal().FlushJournal();
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::processEvents();
        }
    }

    std::vector<int> Released() const {
        std::vector<int> indices;
        for (int i = 0; i < board.Count(); ++i) {
            if (board.Released(i)) {
                indices.push_back(i);
            }
        }
        return indices;
    }

    TBitmap Fetch(int index) { return store.Budget().FetchPicture(index); }

    QTemporaryDir home;
    TClipStore store;
    TBoard& board = store.Board();
    std::vector<int> released;
    int warnings = 0;
};

TEST_F(Budget, TheLeastRecentlyUsedLeaveFirstAndComeBackPixelExact) {
    Keep(home.path());
    for (int i = 0; i < 5; ++i) {
        board.Fill(i, Picture(i), 1);
    }
    // Using Clip 1 makes it the most recent.
    Fetch(1);
    Settle();
    EXPECT_EQ(released, std::vector<int>({0, 2, 3}));
    EXPECT_LE(store.Budget().ResidentBytes(), kBudget);
    // A Clip that gave its pixels up is still a Clip: occupied, its size and a thumbnail kept.
    EXPECT_FALSE(board.Empty(0));
    EXPECT_EQ(board.Size(0), QSize(kSide, kSide));
    EXPECT_EQ(board.Occupancy()[0], 1);
    EXPECT_FALSE(board.Thumbnail(0).Empty());

    ExpectSame(Fetch(0), Picture(0));
    EXPECT_FALSE(board.Released(0));
    Settle();
    // Clip 0 was used last; 4 and 1 went past the budget in their order.
    EXPECT_EQ(released, std::vector<int>({0, 2, 3, 4}));
    EXPECT_EQ(Released(), std::vector<int>({2, 3, 4}));
}

TEST_F(Budget, PicturesOfEveryDepthComeBackAsSaveNeedsThem) {
    TBmpFields rle;
    rle.width = 4;
    rle.height = 2;
    rle.bitCount = 8;
    rle.compression = 1;
    rle.palette = {qRgb(255, 0, 0), qRgb(0, 255, 0)};
    rle.colorsUsed = 2;
    rle.pixels = Hex("0401 0000 0003 000100 00 0001");
    const QByteArray rleFile = BuildBmp(rle);
    QImage indexed(kSide, kSide, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50), qRgb(9, 9, 9)});
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            indexed.setPixel(x, y, static_cast<uint>((x + y) % 3));
        }
    }
    TBitmap palette;
    palette.SetImage(indexed, TPixelFormat::pf4bit);
    QImage wide(kSide, kSide, QImage::Format_RGB888);
    wide.fill(qRgb(10, 20, 30));
    TBitmap jpegDepth;
    jpegDepth.SetImage(wide, TPixelFormat::pf24bit);
    const std::vector<TBitmap> pictures = {ReadBmp(rleFile), palette, jpegDepth};

    Keep(home.path(), 0);
    for (int i = 0; i < 3; ++i) {
        board.Fill(i, pictures[static_cast<size_t>(i)], 1);
    }
    Settle();
    ASSERT_EQ(Released(), std::vector<int>({0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectSame(store.Budget().Source(i).Get(), pictures[static_cast<size_t>(i)]);
        ExpectSame(Fetch(i), pictures[static_cast<size_t>(i)]);
    }
    // The run-length file is written back byte for byte.
    EXPECT_EQ(WriteBmp(Fetch(0)), rleFile);
}

TEST_F(Budget, TheUndoSlotLeavesLikeAClipAndGoesBackWithoutReading) {
    Keep(home.path());
    board.Fill(0, Picture(7), 1);
    board.Replace(0, Picture(8), 1);
    board.Fill(1, Picture(9), 1);
    board.Fill(2, Picture(10), 1);
    Settle();
    // The undo slot's picture is the oldest: it went first, then Clip 0's.
    EXPECT_EQ(released, std::vector<int>({0}));
    EXPECT_LE(store.Budget().ResidentBytes(), kBudget);

    board.Undo();
    EXPECT_TRUE(board.Released(0));
    ExpectSame(Fetch(0), Picture(7));
}

TEST_F(Budget, PixelsAClipSharesWithTheUndoSlotCountOnce) {
    Keep(home.path());
    board.Fill(0, Picture(1), 1);
    board.Fill(1, Picture(2), 1);
    // Delete, then Undo: Clip 0 and the undo slot hold the same pixels, two pictures in all,
    // which fit the budget.
    board.Replace(0, TBitmap(), 0);
    board.Undo();
    ASSERT_EQ(board.Slot(0).Pixels().Image().cacheKey(),
              board.UndoSlot().Pixels().Image().cacheKey());
    EXPECT_EQ(store.Budget().ResidentBytes(), 2 * Picture(1).Image().sizeInBytes());
    Settle();
    // Nothing left memory, neither a Clip's pixels nor the undo slot's.
    EXPECT_TRUE(Released().empty());
    EXPECT_FALSE(board.UndoSlot().Released());
    EXPECT_EQ(store.Budget().ResidentBytes(), 2 * Picture(1).Image().sizeInBytes());
}

TEST_F(Budget, MovedClipsKeepTheirPicturesOutOfMemoryAndTheJournalNamesThem) {
    Keep(home.path(), 0);
    board.Fill(5, Picture(3), 1);
    Settle();
    ASSERT_TRUE(board.Released(5));
    board.MarkOccupied();
    board.Move(5, 0);
    EXPECT_TRUE(board.Released(0));
    Settle();
    // A new board written after the move still has the record the picture is in.
    board.Fill(1, Picture(4), 1);
    Settle();
    ExpectSame(Fetch(0), Picture(3));
}

TEST_F(Budget, ADamagedRecordNamesTheClipAndChangesNothing) {
    Keep(home.path(), 0);
    board.Fill(2, Picture(1), 1);
    Settle();
    ASSERT_TRUE(board.Released(2));
    const QString record = store.Budget().Source(2).record;
    QByteArray bytes = ReadWholeFile(record);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    WriteWholeFile(record, bytes);
    try {
        Fetch(2);
        ADD_FAILURE() << "a damaged record was read";
    } catch (const EPlatformError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Clip 2"))) << error.what();
    }
    EXPECT_TRUE(board.Released(2));
    EXPECT_FALSE(board.Thumbnail(2).Empty());
    EXPECT_EQ(board.Size(2), QSize(kSide, kSide));
}

TEST_F(Budget, NothingLeavesMemoryThatTheJournalDoesNotHave) {
    // Without a journal, and with one that cannot be written, every picture stays.
    store.Budget().KeepWithin(0);
    board.Fill(0, Picture(1), 1);
    Settle();
    EXPECT_TRUE(released.empty());

    const QString blocker = home.path() + QStringLiteral("/state");
    WriteWholeFile(blocker, "in the way");
    Keep(blocker + QStringLiteral("/vistrel"), 0);
    board.Fill(1, Picture(2), 1);
    Settle();
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(released.empty());
    ExpectSame(Fetch(1), Picture(2));
}

}  // namespace

TEST(PixelBudget, TheEnvironmentSetsItInMegabytesElseAQuarterOfTheMemoryWithTheRefusalSaid) {
    const qint64 quarter = qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) / 4;
    const std::string refusal =
        "is not a whole number of megabytes from 0 to 8796093022207; the "
        "pixel budget is a quarter of the memory, " +
        std::to_string(quarter >> 20) + " MB\n";
    struct Case {
        const char* value;
        qint64 expected;
        bool refused;
    };
    for (const Case& c :
         {Case{"64", qint64(64) << 20, false}, Case{"0", 0, false},
          Case{"8796093022207", qint64(8796093022207) << 20, false}, Case{"", quarter, false},
          Case{"abc", quarter, true}, Case{"-5", quarter, true}, Case{"1e9", quarter, true},
          Case{"99999999999999", quarter, true}}) {
        SCOPED_TRACE(c.value);
        qputenv("VISTREL_PIXEL_BUDGET_MB", c.value);
        testing::internal::CaptureStderr();
        EXPECT_EQ(PixelBudgetBytes(), c.expected);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, c.refused ? "vistrel: VISTREL_PIXEL_BUDGET_MB=" + std::string(c.value) +
                                        " " + refusal
                                  : std::string());
    }
    qunsetenv("VISTREL_PIXEL_BUDGET_MB");
}
