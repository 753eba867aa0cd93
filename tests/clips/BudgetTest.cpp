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
        store.Add(12);
    }

    void Keep(const QString& root, qint64 budget = kBudget) {
        store.KeepJournal(root, [this](const QString&) { ++warnings; });
        store.KeepWithin(budget, [this](int index) { released.push_back(index); });
    }

    // The journal has written everything, and the store has heard of it.
    void Settle() {
        store.FlushJournal();
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::processEvents();
        }
    }

    std::vector<int> Released() const {
        std::vector<int> indices;
        for (int i = 0; i < store.Count(); ++i) {
            if (store.Released(i)) {
                indices.push_back(i);
            }
        }
        return indices;
    }

    QTemporaryDir home;
    TClipStore store;
    std::vector<int> released;
    int warnings = 0;
};

TEST_F(Budget, TheLeastRecentlyUsedLeaveFirstAndComeBackPixelExact) {
    Keep(home.path());
    for (int i = 0; i < 5; ++i) {
        store.Load(i, Picture(i));
    }
    // Using Clip 1 makes it the most recent.
    store.Picture(1);
    Settle();
    EXPECT_EQ(released, std::vector<int>({0, 2, 3}));
    EXPECT_LE(store.ResidentBytes(), kBudget);
    // A Clip that gave its pixels up is still a Clip: occupied, its size and a thumbnail kept.
    EXPECT_FALSE(store.Empty(0));
    EXPECT_EQ(store.Size(0), QSize(kSide, kSide));
    EXPECT_EQ(store.Occupancy()[0], 1);
    EXPECT_FALSE(store.Thumbnail(0).Empty());

    ExpectSame(store.Picture(0), Picture(0));
    EXPECT_FALSE(store.Released(0));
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
        store.Load(i, pictures[static_cast<size_t>(i)]);
    }
    Settle();
    ASSERT_EQ(Released(), std::vector<int>({0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectSame(store.Source(i).Get(), pictures[static_cast<size_t>(i)]);
        ExpectSame(store.Picture(i), pictures[static_cast<size_t>(i)]);
    }
    // The run-length file is written back byte for byte.
    EXPECT_EQ(WriteBmp(store.Picture(0)), rleFile);
}

TEST_F(Budget, TheUndoSlotLeavesLikeAClipAndGoesBackWithoutReading) {
    Keep(home.path());
    store.Load(0, Picture(7));
    store.RememberForUndo(0);
    store.Load(0, Picture(8));
    store.Load(1, Picture(9));
    store.Load(2, Picture(10));
    Settle();
    // The undo slot's picture is the oldest: it went first, then Clip 0's.
    EXPECT_EQ(released, std::vector<int>({0}));
    EXPECT_LE(store.ResidentBytes(), kBudget);

    store.LoadFromUndo(0);
    EXPECT_TRUE(store.Released(0));
    ExpectSame(store.Picture(0), Picture(7));
}

TEST_F(Budget, MovedClipsKeepTheirPicturesOutOfMemoryAndTheJournalNamesThem) {
    Keep(home.path(), 0);
    store.Load(5, Picture(3));
    Settle();
    ASSERT_TRUE(store.Released(5));
    store.MarkOccupied();
    store.Move(5, 0);
    EXPECT_TRUE(store.Released(0));
    Settle();
    // A new board written after the move still has the record the picture is in.
    store.Load(1, Picture(4));
    Settle();
    ExpectSame(store.Picture(0), Picture(3));
}

TEST_F(Budget, ADamagedRecordNamesTheClipAndChangesNothing) {
    Keep(home.path(), 0);
    store.Load(2, Picture(1));
    Settle();
    ASSERT_TRUE(store.Released(2));
    const QString record = store.Source(2).record;
    QByteArray bytes = ReadWholeFile(record);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    WriteWholeFile(record, bytes);
    try {
        store.Picture(2);
        ADD_FAILURE() << "a damaged record was read";
    } catch (const EPlatformError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Clip 2"))) << error.what();
    }
    EXPECT_TRUE(store.Released(2));
    EXPECT_FALSE(store.Thumbnail(2).Empty());
    EXPECT_EQ(store.Size(2), QSize(kSide, kSide));
}

TEST_F(Budget, NothingLeavesMemoryThatTheJournalDoesNotHave) {
    // Without a journal, and with one that cannot be written, every picture stays.
    store.KeepWithin(0, [this](int index) { released.push_back(index); });
    store.Load(0, Picture(1));
    Settle();
    EXPECT_TRUE(released.empty());

    const QString blocker = home.path() + QStringLiteral("/state");
    WriteWholeFile(blocker, "in the way");
    Keep(blocker + QStringLiteral("/vistrel"), 0);
    store.Load(1, Picture(2));
    Settle();
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(released.empty());
    ExpectSame(store.Picture(1), Picture(2));
}

}  // namespace

TEST(PixelBudget, TheEnvironmentSetsItInMegabytesElseAQuarterOfTheMemory) {
    const qint64 quarter = qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) / 4;
    for (const auto& [value, expected] : {std::pair<const char*, qint64>{"64", qint64(64) << 20},
                                          {"0", 0},
                                          {"lots", quarter},
                                          {"-5", quarter},
                                          {"", quarter}}) {
        SCOPED_TRACE(value);
        qputenv("VISTREL_PIXEL_BUDGET_MB", value);
        EXPECT_EQ(PixelBudgetBytes(), expected);
    }
    qunsetenv("VISTREL_PIXEL_BUDGET_MB");
}
