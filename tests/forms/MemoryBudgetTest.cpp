// The window with a pixel budget of a few megabytes: Clips whose pictures left memory stay
// Clips, and every command that needs a picture gets it back exactly.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include "forms/main/SaveNames.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/widgets/Image.h"
#include "support/MainWindowFixture.h"

namespace {

// Each picture takes 1.4 MB: with a budget of 2 MB, one stays in memory.
constexpr int kSide = 600;

// A picture whose every pixel tells its place and its number, so a wrong one shows.
QImage Pattern(int number) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            image.setPixel(x, y, qRgb(number * 40, x % 256, (x * y) % 256));
        }
    }
    return image;
}

TBitmap AsPasted(int number) {
    TBitmap bitmap;
    bitmap.SetImage(Pattern(number), TPixelFormat::pf32bit);
    return bitmap;
}

class MemoryBudget : public MainWindowFixture {
  protected:
    bool CreatesWindowInSetUp() const override { return false; }

    void SetUp() override {
        qputenv("VISTREL_PIXEL_BUDGET_MB", "2");
        MainWindowFixture::SetUp();
        CreateWindow();
        Window().cbRollOver->setChecked(false);
    }

    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VISTREL_PIXEL_BUDGET_MB");
    }

    void Select(int index) { Probe().Select(index); }

    void PasteInto(int index, int number) {
        QGuiApplication::clipboard()->setImage(Pattern(number));
        Select(index);
        PressKey(Qt::Key_V, Qt::ControlModifier);
    }

    // The journal has written everything, and the pictures past the budget have left.
    void Settle() {
        Probe().FlushJournal();
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::processEvents();
        }
    }

    std::vector<QString> Errors() const {
        std::vector<QString> errors;
        for (const Dialogs::Message& message : dialogs.messages) {
            if (message.icon == Dialogs::Icon::Error) {
                errors.push_back(message.text);
            }
        }
        return errors;
    }

    void Save(int selected, const QString& name, bool all) {
        Window().cbSaveAll->setChecked(all);
        Select(selected);
        dialogs.saveNames.push_back(name);
        QTest::mouseClick(Window().bSave, Qt::LeftButton);
    }
};

TEST_F(MemoryBudget, EveryCommandThatNeedsAPictureGetsItBackExactly) {
    for (int i = 0; i < 3; ++i) {
        PasteInto(i, i + 1);
    }
    Settle();
    KestovaProbe p = Probe();
    ASSERT_TRUE(p.Released(0));
    ASSERT_TRUE(p.Released(1));
    ASSERT_FALSE(p.Released(2));
    // The thumbnail of a released Clip is drawn as before, from a small copy.
    EXPECT_EQ(p.IM(0)->DrawnRect(), QRect(0, 0, 139, 139));
    EXPECT_LE(p.IM(0)->Picture().Width(), 512);
    EXPECT_EQ(p.IM(0)->accessibleName(), QStringLiteral("Clip 0, 600 x 600"));

    Select(0);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              Pattern(1));
    Settle();

    ASSERT_TRUE(p.Released(1));
    Select(1);
    QTest::mouseClick(Window().BView, Qt::LeftButton);
    EXPECT_EQ(viewer->imQV->Picture().Image(), Pattern(2));
    viewer->hide();
    Settle();

    ASSERT_TRUE(p.Released(2));
    const QString folder = HomePath() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    Save(2, folder + QStringLiteral("/one.bmp"), false);
    EXPECT_EQ(ReadWholeFile(folder + QStringLiteral("/one.bmp")), WriteBmp(AsPasted(3)));
    Settle();

    Save(0, folder + QStringLiteral("/Clip.jpg"), true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadWholeFile(NumberedFileName(folder + QStringLiteral("/Clip.jpg"), i)),
                  EncodeJpeg(AsPasted(i + 1), 90));
        EXPECT_EQ(p.isDirtyFlag()[i], 0);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MemoryBudget, UndoGivesBackAPictureThatLeftMemoryFromTheUndoSlot) {
    PasteInto(0, 1);
    PasteInto(1, 2);
    // The undo slot takes picture 1, the oldest, which leaves memory first.
    PasteInto(0, 3);
    Settle();
    ASSERT_FALSE(Probe().Released(0));
    Select(0);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    KestovaProbe p = Probe();
    EXPECT_EQ(p.IM(0)->DrawnRect(), QRect(0, 0, 139, 139));
    EXPECT_EQ(p.isDirtyFlag()[0], 1);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              Pattern(1));
}

TEST_F(MemoryBudget, APictureInAClipAndTheUndoSlotAtOnceCountsOnce) {
    // One picture fits the budget of 2 MB, two would not.
    PasteInto(0, 1);
    Select(0);
    PressKey(Qt::Key_Delete);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    Settle();
    KestovaProbe p = Probe();
    EXPECT_FALSE(p.Released(0));
    EXPECT_EQ(p.bmp(0).Image(), Pattern(1));
    // The undo slot holds the same pixels, still in memory too.
    EXPECT_EQ(p.ubmp().Image().cacheKey(), p.bmp(0).Image().cacheKey());
}

TEST_F(MemoryBudget, ConsolidateMovesPicturesThatLeftMemoryWithoutReadingThem) {
    PasteInto(3, 1);
    PasteInto(5, 2);
    PasteInto(7, 3);
    Settle();
    const QString recordOf3 = Probe().RecordPath(3);
    QTest::mouseClick(Window().bCons, Qt::LeftButton);
    KestovaProbe p = Probe();
    EXPECT_TRUE(p.Released(0));
    EXPECT_EQ(p.RecordPath(0), recordOf3);
    EXPECT_EQ(p.IM(0)->DrawnRect(), QRect(0, 0, 139, 139));
    EXPECT_TRUE(Probe().bmp(3).Empty());
}

TEST_F(MemoryBudget, APictureThatCannotBeReadBackIsNamedAndItsClipKept) {
    PasteInto(0, 1);
    PasteInto(1, 2);
    Settle();
    ASSERT_TRUE(Probe().Released(0));
    const QString record = Probe().RecordPath(0);
    QByteArray bytes = ReadWholeFile(record);
    bytes.truncate(bytes.size() / 2);
    WriteWholeFile(record, bytes);
    QGuiApplication::clipboard()->clear();

    Select(0);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("Clip 0"))) << Errors()[0].toStdString();
    KestovaProbe p = Probe();
    EXPECT_TRUE(p.Released(0));
    EXPECT_EQ(p.IM(0)->DrawnRect(), QRect(0, 0, 139, 139));
    EXPECT_EQ(p.isDirtyFlag()[0], 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

}  // namespace
