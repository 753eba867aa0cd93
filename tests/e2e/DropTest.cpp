#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "ClipOwners.h"
#include "ScreenChecks.h"
#include "XvfbSession.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"

namespace {

// The drag source's window, clear of the main window on the 1280 x 1024 screen.
const QPoint kSourceAt(1150, 900);

TBitmap Solid(QColor color) {
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(color);
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

bool Near(QRgb pixel, QColor expected) {
    return std::abs(qRed(pixel) - expected.red()) < 40 &&
           std::abs(qGreen(pixel) - expected.green()) < 40 &&
           std::abs(qBlue(pixel) - expected.blue()) < 40;
}

class DropsFromAnotherProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.Started()) << "Xvfb did not start";
        WriteSettingsWithoutRollover(home.path());
        mainWindow = session.StartProgram(home.path());
        ASSERT_FALSE(mainWindow.isEmpty()) << "no window titled Vistrel appeared";
        const QImage grid = session.ScreenWhere(ShowsTheEmptyGrid);
        ASSERT_TRUE(ShowsEmptyGrid(grid, &firstClip)) << "no empty grid on screen";
    }

    void TearDown() override {
        if (source) {
            source->kill();
            source->waitForFinished(5000);
        }
    }

    QPoint ClipCentre(int i) const {
        return firstClip + QPoint(kClipPitch * (i % 6) + kThumbnailEdge / 2,
                                  kClipPitch * (i / 6) + kThumbnailEdge / 2);
    }

    void StartSource(const QStringList& files) {
        source = session.Start(
            QStringLiteral(VISTREL_DRAG_SOURCE),
            QStringList{QString::number(kSourceAt.x()), QString::number(kSourceAt.y())} + files);
        ASSERT_FALSE(session.WaitForWindow(QStringLiteral("^Drag Source$"), 10000).isEmpty());
    }

    void XDoTool(const QStringList& arguments) {
        session.Run(QStringLiteral("xdotool"), arguments);
    }

    // Drags from the drag source's window to `to`.
    void DragTo(QPoint to) { session.DragFrom(*source, kSourceAt + QPoint(60, 60), to); }

    void CloseBox(const QString& caption) {
        const QString box = session.WaitForWindow('^' + caption + '$', 5000, mainWindow);
        ASSERT_FALSE(box.isEmpty()) << "no box captioned " << caption.toStdString();
        XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
        XDoTool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    // The drag source says how the drag ended once the program has taken the drop (after its
    // message box, when it shows one).
    void ExpectDroppedAsACopy() {
        EXPECT_TRUE(WaitForSaying(*source, "dropped 1", 10000))
            << "the drop was not taken as a copy";
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        WriteWholeFile(path, bytes);
        return path;
    }

    // Before the session: removed only once the session has ended the program writing in it.
    QTemporaryDir home;
    XvfbSession session;
    QString mainWindow;
    QPoint firstClip;
    std::unique_ptr<QProcess> source;
};

}  // namespace

TEST_F(DropsFromAnotherProgram, JpgAndBmpFilesLandInTheEmptyClips) {
    StartSource({WriteFile(QStringLiteral("red.jpg"), EncodeJpeg(Solid(Qt::red))),
                 WriteFile(QStringLiteral("blue.BMP"), WriteBmp(Solid(Qt::blue)))});

    // No Clip in use: no message, the files fill Clips 0 and 1.
    DragTo(ClipCentre(8));
    ExpectDroppedAsACopy();
    QImage shot = session.ScreenWhere([this](const QImage& screen) {
        return Near(screen.pixel(ClipCentre(0)), Qt::red) &&
               Near(screen.pixel(ClipCentre(1)), Qt::blue);
    });
    EXPECT_TRUE(Near(shot.pixel(ClipCentre(0)), Qt::red));
    EXPECT_TRUE(Near(shot.pixel(ClipCentre(1)), Qt::blue));
    EXPECT_EQ(shot.pixel(ClipCentre(2)), qRgb(0, 0, 0));

    // Clips 0 and 1 in use now: the box says so, then Clips 2 and 3 take the files.
    DragTo(ClipCentre(8));
    CloseBox(QStringLiteral("Multiple Paste"));
    ExpectDroppedAsACopy();
    shot = session.ScreenWhere([this](const QImage& screen) {
        return Near(screen.pixel(ClipCentre(2)), Qt::red) &&
               Near(screen.pixel(ClipCentre(3)), Qt::blue);
    });
    EXPECT_TRUE(Near(shot.pixel(ClipCentre(2)), Qt::red));
    EXPECT_TRUE(Near(shot.pixel(ClipCentre(3)), Qt::blue));
}

TEST_F(DropsFromAnotherProgram, OneFileOffTheSelectedClipGoesToTheFirstEmptyOne) {
    StartSource({WriteFile(QStringLiteral("green.jpg"), EncodeJpeg(Solid(Qt::green)))});
    // Clip 1 is selected at start-up; Clip 0 is the first empty one.
    DragTo(ClipCentre(9));
    CloseBox(QStringLiteral("Vistrel"));
    ExpectDroppedAsACopy();
    const QImage shot = session.ScreenWhere(
        [this](const QImage& screen) { return Near(screen.pixel(ClipCentre(0)), Qt::green); });
    EXPECT_TRUE(Near(shot.pixel(ClipCentre(0)), Qt::green));
    EXPECT_EQ(shot.pixel(ClipCentre(9)), qRgb(0, 0, 0));
}
