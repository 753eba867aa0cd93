#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "Polling.h"
#include "ScreenChecks.h"
#include "XvfbSession.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"

namespace {

constexpr int kClipPitch = 184;
constexpr int kThumbnailEdge = 139;
// Both other programs' windows, clear of the main window on the 1280 x 1024 screen.
const QPoint kSourceAt(1150, 900);
const QPoint kTargetAt(1150, 740);
const QPoint kInside(60, 60);

TBitmap Picture(int width, int height) {
    TBitmap bitmap;
    bitmap.SetImage(Gradient(width, height), TPixelFormat::pf24bit);
    return bitmap;
}

QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

class DragOutToAnotherProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.Started()) << "Xvfb did not start";
        // A press would open the viewer with the option that is on by default.
        QDir().mkpath(home.filePath(QStringLiteral("Documents")));
        WriteWholeFile(home.filePath(QStringLiteral("Documents/Vistrel.ini")),
                       "[Options]\r\ncbRollOver=0\r\ncbShowFull=0\r\n");
        ASSERT_FALSE(session.StartProgram(home.path()).isEmpty())
            << "no window titled Vistrel appeared";
        ASSERT_TRUE(ShowsEmptyGrid(session.ScreenWhere(ShowsTheEmptyGrid), &firstClip))
            << "no empty grid on screen";
        target = session.Start(
            QStringLiteral(VISTREL_DROP_TARGET),
            {QString::number(kTargetAt.x()), QString::number(kTargetAt.y()), received.path()});
        ASSERT_FALSE(session.WaitForWindow(QStringLiteral("^Drop Target$"), 10000).isEmpty());
    }

    void TearDown() override {
        for (QProcess* process : {target.get(), source.get()}) {
            if (process) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QPoint ClipCentre(int i) const {
        return firstClip + QPoint(kClipPitch * (i % 6) + kThumbnailEdge / 2,
                                  kClipPitch * (i / 6) + kThumbnailEdge / 2);
    }

    // Fills Clips 0, 1, ... with the pictures as files dropped from a file manager do: several
    // at once, which land in the empty Clips without a question.
    void FillClips(const std::vector<TBitmap>& pictures) {
        QStringList files;
        for (size_t i = 0; i < pictures.size(); ++i) {
            files << home.filePath(QStringLiteral("picture%1.bmp").arg(i));
            WriteWholeFile(files.back(), WriteBmp(pictures[i]));
        }
        source = session.Start(
            QStringLiteral(VISTREL_DRAG_SOURCE),
            QStringList{QString::number(kSourceAt.x()), QString::number(kSourceAt.y())} + files);
        ASSERT_FALSE(session.WaitForWindow(QStringLiteral("^Drag Source$"), 10000).isEmpty());
        session.Drag(kSourceAt + kInside, ClipCentre(8));
        const int last = static_cast<int>(pictures.size()) - 1;
        ASSERT_TRUE(WaitFor(
            [&] {
                return !IsBlackSquare(session.Screenshot(), ClipCentre(last) - QPoint(5, 5), 10);
            },
            60000))
            << "the dropped files did not fill the Clips";
    }

    // What the drop target printed for its next drop; empty when none came in time.
    QString NextDrop(int timeoutMs) {
        WaitFor(
            [&] {
                // QProcess reads its pipe only when waited for or in an event loop.
                target->waitForReadyRead(0);
                output += QString::fromUtf8(target->readAllStandardOutput());
                return output.contains(u'\n');
            },
            timeoutMs);
        const QString line = output.section(u'\n', 0, 0);
        output = output.section(u'\n', 1);
        return line;
    }

    void ExpectReceived(const TBitmap& picture, const QString& fileName) {
        EXPECT_EQ(NextDrop(120000), QStringLiteral("dropped file:%1 image/png").arg(fileName));
        EXPECT_EQ(Rgb(QImage(received.filePath(QStringLiteral("file.png")))), Rgb(picture.Image()))
            << "the dropped file does not hold the Clip's pixels";
        EXPECT_EQ(Rgb(QImage(received.filePath(QStringLiteral("data.png")))), Rgb(picture.Image()))
            << "the image data does not hold the Clip's pixels";
    }

    // Before the session: removed only once the session has ended the program writing in it.
    QTemporaryDir home;
    QTemporaryDir received;
    XvfbSession session;
    QPoint firstClip;
    std::unique_ptr<QProcess> source;
    std::unique_ptr<QProcess> target;
    QString output;
};

}  // namespace

TEST_F(DragOutToAnotherProgram, SmallAndLargePicturesArriveAsAWholeFileAndAsImageData) {
    const TBitmap small = Picture(200, 150);
    const TBitmap large = Picture(6000, 4000);
    FillClips({small, large});

    session.Drag(ClipCentre(0), kTargetAt + kInside);
    ExpectReceived(small, QStringLiteral("Clip 0.png"));
    session.Drag(ClipCentre(1), kTargetAt + kInside);
    ExpectReceived(large, QStringLiteral("Clip 1.png"));
}

TEST_F(DragOutToAnotherProgram, EscapeCancelsAndADropOnTheProgramsOwnWindowChangesNothing) {
    const TBitmap picture = Picture(200, 150);
    FillClips({picture, picture});

    // Escape while over the other program, then letting go there: nothing is dropped.
    const auto xdotool = [this](const QStringList& arguments) {
        session.Run(QStringLiteral("xdotool"), arguments);
    };
    const auto moveTo = [&](QPoint at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    };
    moveTo(ClipCentre(0));
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 3; ++step) {
        moveTo(ClipCentre(0) + QPoint(15 * step, 0));
    }
    moveTo(kTargetAt + kInside);
    moveTo(kTargetAt + kInside + QPoint(5, 5));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    session.Drag(ClipCentre(0), ClipCentre(5));
    // The program takes its events in order: once the next drag is over, this one was seen.
    // The drops are told apart by their Clip: a drop of Clip 0 first was the cancelled one.
    session.Drag(ClipCentre(1), kTargetAt + kInside);
    ExpectReceived(picture, QStringLiteral("Clip 1.png"));
    EXPECT_TRUE(IsBlackSquare(session.Screenshot(), ClipCentre(5) - QPoint(60, 60), 120))
        << "the drag onto the program's own window filled a Clip";
}
