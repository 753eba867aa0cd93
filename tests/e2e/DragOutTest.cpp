#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <iostream>

#include "ClipOwners.h"
#include "DragDesktop.h"
#include "OtherWindows.h"
#include "Polling.h"
#include "ScreenChecks.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"

namespace {

using Kind = DragDesktop::Kind;

// The other windows go below the grid, clear of the main window, where every desktop has room.
const QPoint kSourceFromGrid(700, 3 * kClipPitch + 40);
const QPoint kTargetFromGrid(900, 3 * kClipPitch + 40);
const QPoint kViewerFromGrid(300, 3 * kClipPitch + 40);
const QPoint kInside(60, 60);

TBitmap Picture(const QImage& image) {
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf24bit);
    return bitmap;
}

// A gradient without blue, where the highlight colour that tells which window has the keyboard
// shows nowhere.
QImage GradientWithoutBlue(int width, int height) {
    QImage image = Gradient(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, image.pixel(x, y) & 0xffffff00);
        }
    }
    return image;
}

QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

std::function<QPoint(const QImage&)> FlatWindow(QRgb colour) {
    return [colour](const QImage& shot) { return FindFlatSquare(shot, colour, 40); };
}

class DragOut : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        const QString missing = DragDesktop::MissingTool(GetParam());
        if (!missing.isEmpty()) {
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        }
        desktop = std::make_unique<DragDesktop>(GetParam());
        ASSERT_TRUE(desktop->Failure().isEmpty()) << desktop->Failure().toStdString();
    }

    void TearDown() override {
        for (QProcess* process : {target.get(), source.get()}) {
            if (process) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        if (HasFailure() && desktop) {
            std::cout << "The program's standard error:\n"
                      << desktop->ProgramLog().toStdString() << std::endl;
        }
    }

    // Starts the program with "Show Full Image with Left Mouse Click" as given, and the drop
    // target below its grid.
    void StartWithShowFull(bool showFull) {
        QDir().mkpath(home.filePath(QStringLiteral("Documents")));
        WriteWholeFile(home.filePath(QStringLiteral("Documents/Vistrel.ini")),
                       QByteArray("[Options]\r\ncbRollOver=0\r\ncbShowFull=") +
                           (showFull ? "1" : "0") + "\r\n");
        firstClip = desktop->StartProgram(home.path());
        ASSERT_NE(firstClip, QPoint(-1, -1)) << "no empty grid on screen";
        target = desktop->Start(
            QStringLiteral(VISTREL_DROP_TARGET),
            {QString::number(TargetAt().x()), QString::number(TargetAt().y()), received.path()});
        ASSERT_EQ(desktop->Arrange(FlatWindow(kDropTargetColour), TargetAt()), TargetAt())
            << "the drop target is not where the test put it";
    }

    QPoint TargetAt() const { return firstClip + kTargetFromGrid; }

    QPoint ClipCentre(int i) const {
        return firstClip + QPoint(kClipPitch * (i % 6) + kThumbnailEdge / 2,
                                  kClipPitch * (i / 6) + kThumbnailEdge / 2);
    }

    // Whether the drop target has taken a drag that came over it since the last time asked.
    std::function<bool()> TargetTookADrag() {
        ForgetEntries();
        return [this] { return !TargetSays(QStringLiteral("entered"), 0).isEmpty(); };
    }

    // Drags from `from` onto the drop target, letting go once it has taken the drag.
    void DragOntoTarget(QPoint from) {
        desktop->Drag(from, TargetAt() + kInside, {}, TargetTookADrag());
    }

    void DragClipOut(int i) { DragOntoTarget(ClipCentre(i)); }

    // The same, letting go only once the program has the picture ready too: Qt's Wayland
    // receivers give up on data that does not begin within a second, and a large picture's PNG
    // takes longer than that from the start of the drag.
    void DragClipOutWhenReady(int i) {
        const QString file = QStringLiteral("Clip %1.png").arg(i);
        bool taken = false;
        desktop->Drag(ClipCentre(i), TargetAt() + kInside, {}, [&, tookADrag = TargetTookADrag()] {
            taken = taken || tookADrag();
            return taken && !DragOutFiles().filter(file).isEmpty();
        });
    }

    // The files the program offers to drags, in its private folders.
    QStringList DragOutFiles() const {
        QStringList files;
        QDirIterator it(home.filePath(QStringLiteral(".cache/vistrel/drag-out")), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        return files;
    }

    // Fills Clips 0, 1, ... with the pictures as files dropped from a file manager do: several
    // at once, which land in the empty Clips without a question.
    void FillClips(const std::vector<TBitmap>& pictures) {
        QStringList files;
        for (size_t i = 0; i < pictures.size(); ++i) {
            files << home.filePath(QStringLiteral("picture%1.bmp").arg(i));
            WriteWholeFile(files.back(), WriteBmp(pictures[i]));
        }
        const QPoint sourceAt = firstClip + kSourceFromGrid;
        source = desktop->Start(
            QStringLiteral(VISTREL_DRAG_SOURCE),
            QStringList{QString::number(sourceAt.x()), QString::number(sourceAt.y())} + files);
        ASSERT_EQ(desktop->Arrange(FlatWindow(kDragSourceColour), sourceAt), sourceAt)
            << "the drag source is not where the test put it";
        // Let go once the program has taken the drag: the drag source hears so.
        QByteArray said;
        desktop->Drag(sourceAt + kInside, ClipCentre(8), {}, [&] {
            source->waitForReadyRead(0);
            said += source->readAllStandardOutput();
            return said.contains("accepted");
        });
        const int last = static_cast<int>(pictures.size()) - 1;
        ASSERT_TRUE(WaitFor(
            [&] {
                return !IsBlackSquare(desktop->Screenshot(), ClipCentre(last) - QPoint(5, 5), 10);
            },
            60000))
            << "the dropped files did not fill the Clips";
    }

    // Takes in the lines the drop target has printed.
    void Listen() {
        // QProcess reads its pipe only when waited for or in an event loop.
        target->waitForReadyRead(0);
        output += QString::fromUtf8(target->readAllStandardOutput());
        while (output.contains(u'\n')) {
            heard << output.section(u'\n', 0, 0);
            output = output.section(u'\n', 1);
        }
    }

    // The first line the drop target printed that begins with `word`, taken out of those heard;
    // empty when none came in time, or as soon as the program's log tells why none will.
    QString TargetSays(const QString& word, int timeoutMs) {
        QString line;
        WaitFor(
            [&] {
                Listen();
                for (auto said = heard.begin(); said != heard.end(); ++said) {
                    if (said->startsWith(word)) {
                        line = *said;
                        heard.erase(said);
                        return true;
                    }
                }
                return !desktop->ServingFault(0).isEmpty();
            },
            timeoutMs);
        return line;
    }

    // Earlier drags came over the drop target too.
    void ForgetEntries() {
        Listen();
        heard.removeIf([](const QString& line) { return line.startsWith(u"entered"); });
    }

    QString NextDrop(int timeoutMs) {
        const QString drop = TargetSays(QStringLiteral("dropped"), timeoutMs);
        const QString fault = desktop->ServingFault(++drags);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        return drop;
    }

    void ExpectReceived(const TBitmap& picture, const QString& fileName) {
        EXPECT_EQ(NextDrop(120000), QStringLiteral("dropped file:%1 image/png").arg(fileName));
        EXPECT_EQ(Rgb(QImage(received.filePath(QStringLiteral("file.png")))), Rgb(picture.Image()))
            << "the dropped file does not hold the Clip's pixels";
        EXPECT_EQ(Rgb(QImage(received.filePath(QStringLiteral("data.png")))), Rgb(picture.Image()))
            << "the image data does not hold the Clip's pixels";
    }

    // Before the desktop: removed only once the desktop has ended the program writing in it.
    QTemporaryDir home;
    QTemporaryDir received;
    std::unique_ptr<DragDesktop> desktop;
    QPoint firstClip;
    std::unique_ptr<QProcess> source;
    std::unique_ptr<QProcess> target;
    // What the drop target printed: a line begun, and the lines not yet looked for.
    QString output;
    QStringList heard;
    // The drags the program served so far.
    int drags = 0;
};

// What only the X server shows: its limit on one request, and Escape cancelling a drag (weston's
// drag takes the keyboard and does nothing with its keys, so a drag there ends only by a drop).
class DragOutOnX11 : public DragOut {};

std::string DesktopName(const ::testing::TestParamInfo<Kind>& info) {
    switch (info.param) {
        case Kind::X11:
            return "X11";
        case Kind::Weston:
            return "Weston";
        case Kind::Sway:
            return "Sway";
    }
    return {};
}

}  // namespace

TEST_P(DragOut, SmallAndLargePicturesArriveAsAWholeFileAndAsImageData) {
    ASSERT_NO_FATAL_FAILURE(StartWithShowFull(false));
    const TBitmap small = Picture(Gradient(200, 150));
    const TBitmap large = Picture(Gradient(6000, 4000));
    ASSERT_NO_FATAL_FAILURE(FillClips({small, large}));

    DragClipOut(0);
    ExpectReceived(small, QStringLiteral("Clip 0.png"));
    DragClipOutWhenReady(1);
    ExpectReceived(large, QStringLiteral("Clip 1.png"));
}

TEST_P(DragOutOnX11, EscapeCancelsAndADropOnTheProgramsOwnWindowChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithShowFull(false));
    const TBitmap picture = Picture(Gradient(200, 150));
    ASSERT_NO_FATAL_FAILURE(FillClips({picture, picture}));

    // Escape while over the other program, then letting go there: nothing is dropped.
    const auto xdotool = [this](const QStringList& arguments) {
        desktop->X().Run(QStringLiteral("xdotool"), arguments);
    };
    const auto moveTo = [&](QPoint at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    };
    moveTo(ClipCentre(0));
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 3; ++step) {
        moveTo(ClipCentre(0) + QPoint(15 * step, 0));
    }
    moveTo(TargetAt() + kInside);
    moveTo(TargetAt() + kInside + QPoint(5, 5));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    desktop->Drag(ClipCentre(0), ClipCentre(5));
    // The program takes its events in order: once the next drag is over, this one was seen.
    // The drops are told apart by their Clip: a drop of Clip 0 first was the cancelled one.
    DragClipOut(1);
    ExpectReceived(picture, QStringLiteral("Clip 1.png"));
    EXPECT_TRUE(IsBlackSquare(desktop->Screenshot(), ClipCentre(5) - QPoint(60, 60), 120))
        << "the drag onto the program's own window filled a Clip";
}

TEST_P(DragOut, WithShowFullThePressOpensTheViewerWhosePictureDragsOut) {
    ASSERT_NO_FATAL_FAILURE(StartWithShowFull(true));
    const TBitmap first = Picture(Gradient(200, 150));
    const TBitmap second = Picture(Gradient(150, 200));
    ASSERT_NO_FATAL_FAILURE(FillClips({first, second}));
    const auto viewer = [this](const TBitmap& picture) {
        return desktop->Arrange(
            [&](const QImage& shot) { return FindPicture(shot, picture.Image()); },
            firstClip + kViewerFromGrid);
    };

    // The press on Clip 0 opens the viewer; the move that follows drags nothing.
    desktop->Drag(ClipCentre(0), TargetAt() + kInside);
    const QPoint firstShown = viewer(first);
    ASSERT_NE(firstShown, QPoint(-1, -1)) << "the press did not open the viewer";
    // A click on the viewer's picture closes it.
    desktop->Drag(firstShown + kInside, firstShown + kInside);
    ASSERT_TRUE(
        WaitFor([&] { return FindPicture(desktop->Screenshot(), first.Image()) == QPoint(-1, -1); },
                10000));

    desktop->Drag(ClipCentre(1), ClipCentre(1));
    const QPoint secondShown = viewer(second);
    ASSERT_NE(secondShown, QPoint(-1, -1)) << "the click did not open the viewer";
    DragOntoTarget(secondShown + kInside);
    // A drop of Clip 0 first came from the press on the grid.
    ExpectReceived(second, QStringLiteral("Clip 1.png"));
}

TEST_P(DragOut, CtrlPressShowsItsMessageAndStartsNoDrag) {
    ASSERT_NO_FATAL_FAILURE(StartWithShowFull(false));
    const TBitmap picture = Picture(GradientWithoutBlue(200, 150));
    ASSERT_NO_FATAL_FAILURE(FillClips({picture, picture}));
    // The drag below presses on the main window: a press that comes while the box is still up
    // is the modal box's, and starts nothing. So the test goes on once the box is seen gone.
    if (GetParam() == Kind::X11) {
        desktop->Drag(ClipCentre(0), TargetAt() + kInside, QStringLiteral("ctrl"));
        XvfbSession& x = desktop->X();
        const QString message =
            x.WaitForWindow(QStringLiteral("^Vistrel$"), 10000, desktop->ProgramWindow());
        ASSERT_FALSE(message.isEmpty()) << "Ctrl+press showed no message";
        x.Run(QStringLiteral("xdotool"),
              {QStringLiteral("windowfocus"), QStringLiteral("--sync"), message});
        desktop->Key(QStringLiteral("Return"));
        ASSERT_TRUE(WaitFor(
            [&] { return !x.VisibleWindows(QStringLiteral("^Vistrel$")).contains(message); },
            10000))
            << "Return did not close the message";
    } else {
        // A Wayland window's name is the compositor's, and the desktop places the box where it
        // likes: the box is seen by the keyboard it takes. The main window has the keyboard
        // first, as after a user's click in it, so the box is the only window that can take it.
        const auto mainActive = [&] { return ShowsActiveWindow(desktop->Screenshot(), firstClip); };
        const QPoint gridGap = firstClip + QPoint(kThumbnailEdge + 10, 10);
        desktop->Drag(gridGap, gridGap);
        ASSERT_TRUE(WaitFor(mainActive, 10000)) << "a click did not give the window the keyboard";
        desktop->Drag(ClipCentre(0), TargetAt() + kInside, QStringLiteral("ctrl"));
        ASSERT_TRUE(
            WaitFor([&] { return ShowsActiveMessage(desktop->Screenshot(), firstClip); }, 10000))
            << "Ctrl+press showed no message";
        desktop->Key(QStringLiteral("Return"));
        ASSERT_TRUE(WaitFor(mainActive, 10000)) << "Return did not close the message";
    }

    // A drop of Clip 0 first came from the Ctrl+press.
    DragClipOut(1);
    ExpectReceived(picture, QStringLiteral("Clip 1.png"));
}

// Image data too large for one X request would break the program's connection: the receiver
// gets the file alone, and the program goes on.
TEST_P(DragOutOnX11, APictureTooLargeForOneRequestGoesAsItsFileAlone) {
    ASSERT_NO_FATAL_FAILURE(StartWithShowFull(false));
    const TBitmap noise = Picture(Noise(3000, 2000));
    const TBitmap small = Picture(Gradient(200, 150));
    ASSERT_NO_FATAL_FAILURE(FillClips({noise, small}));

    DragClipOut(0);
    EXPECT_EQ(NextDrop(120000), QStringLiteral("dropped file:Clip 0.png"));
    EXPECT_EQ(Rgb(QImage(received.filePath(QStringLiteral("file.png")))), Rgb(noise.Image()));
    DragClipOut(1);
    ExpectReceived(small, QStringLiteral("Clip 1.png"));
}

INSTANTIATE_TEST_SUITE_P(Desktops, DragOut, ::testing::Values(Kind::X11, Kind::Weston, Kind::Sway),
                         DesktopName);
INSTANTIATE_TEST_SUITE_P(Desktops, DragOutOnX11, ::testing::Values(Kind::X11), DesktopName);
