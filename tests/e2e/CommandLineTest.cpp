// The real program started from a shell or a file manager with arguments.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "ScreenChecks.h"
#include "XvfbSession.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"

namespace {

// One command line and its expected answer. An empty start for a stream means that nothing at all
// may be written there.
struct NoDisplayCase {
    const char* name;
    const char* argument;
    int status;
    const char* outputStart;
    const char* errorStart;
};

class AnswersWithoutADisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// With no display to connect to, creating the application object would abort the program: the
// answer must come before it, and before any window.
TEST_P(AnswersWithoutADisplay, EndWithTheirStatus) {
    const NoDisplayCase& c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables go, and the xcb platform is forced, so a display of the developer's own
    // session cannot let the program get further than it should.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VISTREL_EXECUTABLE), {QString::fromLatin1(c.argument)});
    ASSERT_TRUE(program.waitForFinished(10000));
    // Separates a program that ended by itself from one that crashed, for which the exit code
    // means nothing.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.status);
    const QByteArray output = program.readAllStandardOutput();
    const QByteArray errors = program.readAllStandardError();
    EXPECT_TRUE(*c.outputStart ? output.startsWith(c.outputStart) : output.isEmpty())
        << output.toStdString();
    EXPECT_TRUE(*c.errorStart ? errors.startsWith(c.errorStart) : errors.isEmpty())
        << errors.toStdString();
}

// The generator at the end turns each case's name into part of the test's name, so names have to
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, AnswersWithoutADisplay,
                         ::testing::Values(NoDisplayCase{"Help", "--help", 0, "Usage: vistrel ",
                                                         ""},
                                           NoDisplayCase{"Version", "--version", 0, "Vistrel ", ""},
                                           NoDisplayCase{"UnknownOption", "--frobnicate", 2, "",
                                                         "Unknown option 'frobnicate'.\nUsage: "}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each channel may differ by up to 39 levels, which leaves room for the small shifts JPEG makes to
// a flat colour.
bool Near(QRgb pixel, QColor expected) {
    return std::abs(qRed(pixel) - expected.red()) < 40 &&
           std::abs(qGreen(pixel) - expected.green()) < 40 &&
           std::abs(qBlue(pixel) - expected.blue()) < 40;
}

// Gives the bytes of a BMP or a JPEG file, so that the test below sends one picture through each
// decoder.
QByteArray Solid(QColor color, bool bmp) {
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(color);
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bmp ? WriteBmp(bitmap) : EncodeJpeg(bitmap);
}

}  // namespace

TEST(OpenWith, FilesNamedOnTheCommandLineFillTheFirstClipsOnceTheWindowShows) {
    // Made first, removed last: the session ends the program writing in it before.
    QTemporaryDir home;
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    const QString red = home.filePath(QStringLiteral("red.jpg"));
    const QString blue = home.filePath(QStringLiteral("blue.bmp"));
    // Different colours show the order as well as the loading: red is named first and belongs in
    // Clip 0, blue in Clip 1.
    WriteWholeFile(red, Solid(Qt::red, false));
    WriteWholeFile(blue, Solid(Qt::blue, true));
    // Has to be written before the program starts, as it goes into the home folder the program is
    // given.
    WriteSettingsWithoutRollover(home.path());

    ASSERT_FALSE(session.StartProgram(home.path(), {red, blue}).isEmpty())
        << "no window titled Vistrel appeared";

    // Clip 2 is still empty: its black run is the first on screen once Clips 0 and 1 are filled.
    const QPoint centre(kThumbnailEdge / 2, kThumbnailEdge / 2);
    // Finds Clips 0 and 1 by stepping back two pitches and one from the first empty Clip. With
    // just Clip 0 filled, the first black run is Clip 1 and the colours do not fit, so the wait
    // goes on. A point of (-1, -1) means no run was found and is ruled out before any pixel is
    // read.
    const auto filled = [&](const QImage& screen) {
        const QPoint clip2 = FirstBlackRun(screen, kThumbnailEdge);
        return clip2 != QPoint(-1, -1) &&
               Near(screen.pixel(clip2 - QPoint(2 * kClipPitch, 0) + centre), Qt::red) &&
               Near(screen.pixel(clip2 - QPoint(kClipPitch, 0) + centre), Qt::blue);
    };
    const QImage shot = session.ScreenWhere(filled);
    // The same checks are made again one by one on the final picture, so a failure tells whether
    // the empty Clip, the red one or the blue one is missing.
    const QPoint clip2 = FirstBlackRun(shot, kThumbnailEdge);
    ASSERT_NE(clip2, QPoint(-1, -1)) << "no empty Clip on screen";
    EXPECT_TRUE(Near(shot.pixel(clip2 - QPoint(2 * kClipPitch, 0) + centre), Qt::red));
    EXPECT_TRUE(Near(shot.pixel(clip2 - QPoint(kClipPitch, 0) + centre), Qt::blue));
}
