// One way through for a command: a paste asks the clipboard's owner once, and every command
// that changes Clips (paste, drop, undo, restore, a picture leaving memory) makes the board report
// each Clip it changed once, which is what the grid repaints from.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <memory>
#include <numeric>
#include <utility>

#include "clips/SessionFolders.h"
#include "clips/SessionWriter.h"
#include "platform/base/FileIO.h"
#include "platform/clipboard/ForeignOffer.h"
#include "platform/codecs/BmpWriter.h"
#include "support/MainWindowFixture.h"

namespace {

QImage Filled(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TBitmap Bitmap(const QImage& image) {
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

// What the program asked of another program that owns the clipboard.
struct OwnerLog {
    int typeQuestions = 0;
    int reads = 0;
};

// Another program's offer of a PNG picture, as the X11 and Wayland readers reach it: the seam
// where the questions to the owner are counted.
class CountingOffer : public ForeignOffer {
  public:
    CountingOffer(std::shared_ptr<OwnerLog> log, QByteArray png)
        : log_(std::move(log)), png_(std::move(png)) {}

    std::optional<QStringList> Types() override {
        ++log_->typeQuestions;
        return QStringList{QStringLiteral("TARGETS"), QStringLiteral("image/png")};
    }

    QByteArray Read(const QString& type, const TCancelSignal& /*cancel*/) override {
        ++log_->reads;
        EXPECT_EQ(type, QStringLiteral("image/png"));
        return png_;
    }

  private:
    std::shared_ptr<OwnerLog> log_;
    QByteArray png_;
};

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class OneWayThrough : public MainWindowFixture {
  protected:
    bool CreatesWindowInSetUp() const override { return false; }

    void SetUp() override {
        MainWindowFixture::SetUp();
        log = std::make_shared<OwnerLog>();
        foreignClipboard = std::make_unique<QtClipboard>(
            std::make_unique<CountingOffer>(log, Png(Filled(40, 30, Qt::magenta))));
    }

    void TearDown() override {
        MainWindowFixture::TearDown();
        foreignClipboard.reset();
    }

    // Starts listening to the board's reports of changed Clips.
    void Listen() {
        QObject::connect(&Probe().Store().Board(), &TBoard::ClipChanged, &Window(),
                         [this](int index) { notices.push_back(index); });
    }
    // The Clips reported changed since the last call.
    std::vector<int> Notices() { return std::exchange(notices, {}); }

    QRgb ThumbnailPixel(int index) { return Probe().IM(index)->Picture().Image().pixel(0, 0); }

    std::shared_ptr<OwnerLog> log;
    // A clipboard another program owns, reached through the counting offer.
    std::unique_ptr<QtClipboard> foreignClipboard;
    std::vector<int> notices;
};

}  // namespace

TEST_F(OneWayThrough, APasteAsksTheOwnerOnceAndReportsItsClipOnce) {
    CreateWindow(foreignClipboard.get());
    Window().cbRollOver->setChecked(false);
    Listen();
    Probe().Select(4);

    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(log->typeQuestions, 1);
    EXPECT_EQ(log->reads, 1);
    EXPECT_EQ(Notices(), std::vector<int>({4}));
    EXPECT_EQ(Probe().bmp(4).Image(), Filled(40, 30, Qt::magenta));
    EXPECT_EQ(ThumbnailPixel(4), qRgb(255, 0, 255));
    EXPECT_EQ(Probe().Dirty(4), 1);

    // From the Edit menu: opening it asks once, and the paste once more.
    Window().Edit1->popup(QPoint(0, 0));
    QTRY_VERIFY(Window().Edit1->isVisible());
    EXPECT_EQ(log->typeQuestions, 2);
    EXPECT_TRUE(Window().Paste1->isEnabled());
    Window().Paste1->trigger();
    Window().Edit1->hide();
    EXPECT_EQ(log->typeQuestions, 3);
    EXPECT_EQ(log->reads, 2);
    EXPECT_EQ(Notices(), std::vector<int>({4}));

    // A plain call, as the benchmarks make.
    Probe().Select(5);
    Window().Paste1Click();
    EXPECT_EQ(log->typeQuestions, 4);
    EXPECT_EQ(Notices(), std::vector<int>({5}));
}

TEST_F(OneWayThrough, UndoAndDeleteReportTheirClipOnce) {
    CreateWindow();
    Listen();
    Probe().Occupy(2, Bitmap(Filled(5, 5, Qt::red)), 1);
    EXPECT_EQ(Notices(), std::vector<int>({2}));
    Probe().Select(2);
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(Notices(), std::vector<int>({2}));
    EXPECT_EQ(ThumbnailPixel(2), qRgb(0, 0, 0));
    Probe().Select(7);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Notices(), std::vector<int>({2}));
    EXPECT_EQ(ThumbnailPixel(2), qRgb(255, 0, 0));
    EXPECT_EQ(Probe().pbFlag(), 2);
}

TEST_F(OneWayThrough, DroppedFilesReportEachClipTheyFillOnce) {
    CreateWindow();
    Listen();
    Probe().Occupy(1, Bitmap(Filled(5, 5, Qt::red)), 1);
    Notices();
    const QDir dir(HomePath());
    QStringList paths;
    for (const QColor color : {QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)}) {
        paths << dir.filePath(color.name().mid(1) + QStringLiteral(".bmp"));
        WriteWholeFile(paths.back(), WriteBmp(Bitmap(Filled(6, 4, color))));
    }
    Window().AcceptFiles(paths, QPoint(-1, -1), 1);
    // Clip 1 is in use: the files fill Clips 0, 2 and 3.
    EXPECT_EQ(Notices(), std::vector<int>({0, 2, 3}));
    EXPECT_EQ(ThumbnailPixel(0), qRgb(0, 255, 0));
    EXPECT_EQ(ThumbnailPixel(3), qRgb(255, 255, 0));

    // One file dropped off the Clips fills the first empty Clip, once.
    paths.resize(1);
    Window().AcceptFiles(paths, QPoint(-1, -1), 1);
    EXPECT_EQ(Notices(), std::vector<int>({4}));
}

TEST_F(OneWayThrough, ARestoreReportsEveryClipOfTheBoardOnce) {
    TBoardSnapshot board;
    board.clipCount = 24;
    board.selected = 20;
    board.clips = {{0, 1, Bitmap(Filled(7, 5, Qt::red)), {}},
                   {20, 0, Bitmap(Filled(7, 5, Qt::green)), {}}};
    {
        TSessionWriter orphan(SessionsRoot());
        const std::atomic<bool> notCancelled = false;
        orphan.Write(board, notCancelled);
    }
    CreateWindow();
    Listen();
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    std::vector<int> every(24);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(Notices(), every);
    EXPECT_EQ(ThumbnailPixel(20), qRgb(0, 255, 0));
    EXPECT_EQ(ThumbnailPixel(19), qRgb(0, 0, 0));
}

TEST_F(OneWayThrough, APictureLeavingMemoryReportsItsClipOnce) {
    qputenv("VISTREL_PIXEL_BUDGET_MB", "0");
    CreateWindow();
    qunsetenv("VISTREL_PIXEL_BUDGET_MB");
    Listen();
    Probe().Occupy(3, Bitmap(Filled(900, 600, Qt::blue)), 1);
    EXPECT_EQ(Notices(), std::vector<int>({3}));
    const QRect drawn = Probe().IM(3)->DrawnRect();
    Probe().FlushJournal();
    QTRY_VERIFY(Probe().Released(3));
    EXPECT_EQ(Notices(), std::vector<int>({3}));
    // The thumbnail has let go of the pixels for the reduced copy, drawn where they were.
    EXPECT_LT(Probe().IM(3)->Picture().Width(), 900);
    EXPECT_EQ(Probe().IM(3)->Picture().Image().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(Probe().IM(3)->DrawnRect(), drawn);
}
