#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <iostream>
#include <memory>

#include "JournalChecks.h"
#include "Polling.h"
#include "ScreenChecks.h"
#include "ServingLog.h"
#include "WestonSession.h"
#include "XvfbSession.h"
#include "clips/SessionFolders.h"
#include "clips/SessionReader.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"

namespace {

// The tools a test needs, or the first one missing.
QString MissingTool(const QStringList& tools) {
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            return tool;
        }
    }
    return {};
}

// Runs wl-paste until its output holds `expected`, or gives up; returns the last output.
QByteArray WaitForOutput(WaylandSession& session, const QStringList& arguments,
                         const QByteArray& expected) {
    QByteArray output;
    WaitFor(
        [&] {
            output = session.Run(QStringLiteral("wl-paste"), arguments);
            return output.contains(expected);
        },
        15000);
    return output;
}

}  // namespace

TEST(Wayland, ProgramRunsNativelyOnAHeadlessCompositor) {
    const QString missing =
        MissingTool({QStringLiteral("weston"), QStringLiteral("weston-screenshooter")});
    if (!missing.isEmpty()) {
        GTEST_SKIP() << missing.toStdString() << " is not installed (Debian package weston)";
    }
    // Made first, removed last: the session ends the program writing in it before.
    QTemporaryDir home;
    WestonSession weston(WestonSession::Backend::Headless);
    ASSERT_TRUE(weston.Failure().isEmpty()) << weston.Failure().toStdString();
    ASSERT_TRUE(weston.StartProgram(home.path()));

    EXPECT_TRUE(ShowsEmptyGrid(weston.WaitForScreen(ShowsTheEmptyGrid)))
        << "the window with its 18 empty Clips did not appear on the Wayland output";
}

// The program on a Wayland desktop, its selected Clip holding a picture pasted from wl-copy and
// copied back to the clipboard.
class WaylandCopy : public ::testing::TestWithParam<WaylandSession::Compositor> {
  protected:
    void SetUp() override {
        const QString missing = WaylandSession::MissingTool(GetParam());
        if (!missing.isEmpty()) {
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        }
        session = WaylandSession::Make(GetParam());
        ASSERT_TRUE(session->Failure().isEmpty()) << session->Failure().toStdString();
        const QString pngPath = home.filePath(QStringLiteral("in.png"));
        ASSERT_TRUE(original.save(pngPath, "PNG"));
        // wl-copy serves the image until another client takes the clipboard over. It comes
        // first: a Wayland client learns of the clipboard when it gets the keyboard focus, which
        // the shell gives the program's window as it opens, after wl-copy has let go of it.
        QProcess owner;
        session->Prepare(owner);
        owner.setStandardInputFile(pngPath);
        owner.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"),
                                                QStringLiteral("-t"), QStringLiteral("image/png")});
        ASSERT_TRUE(owner.waitForStarted());
        ASSERT_TRUE(WaitForOutput(*session, {QStringLiteral("--list-types")}, "image/png")
                        .contains("image/png"))
            << "wl-copy did not take the clipboard";

        // The pointer crosses the window as it is moved into place.
        WriteSettingsWithoutRollover(home.path());
        ASSERT_TRUE(session->StartProgram(home.path()));
        const QPoint firstClip = session->PlaceProgram();
        ASSERT_NE(firstClip, QPoint(-1, -1))
            << "the window did not appear on the Wayland output with the keyboard";
        // At start-up the selected Clip is Clip 1, the second of the first row.
        const QPoint selectedClip = firstClip + QPoint(184, 0);

        session->Key(QStringLiteral("ctrl+v"));
        const QImage pasted = session->WaitForScreen(
            [&](const QImage& shot) { return !IsBlackSquare(shot, selectedClip, 139); }, 60000);
        ASSERT_FALSE(IsBlackSquare(pasted, selectedClip, 139)) << "the image was not pasted";

        session->Key(QStringLiteral("ctrl+c"));
        // wl-copy offered image/png alone; the program offers BMP besides.
        const QByteArray offered =
            WaitForOutput(*session, {QStringLiteral("--list-types")}, "image/bmp");
        owner.kill();
        owner.waitForFinished();
        ASSERT_TRUE(offered.contains("image/bmp"))
            << "the program did not take the clipboard over; offered: " << offered.toStdString();
        // The one copy is one data source, served by the program for every reader.
        ASSERT_TRUE(
            WaitFor([&] { return ServingFault(session->ProgramLog(), 1).isEmpty(); }, 10000))
            << ServingFault(session->ProgramLog(), 1).toStdString();
    }

    void TearDown() override {
        if (HasFailure() && session) {
            std::cout << "The program's standard error:\n"
                      << session->ProgramLog().toStdString() << std::endl;
        }
    }

    // Another program's reading of the copy, given up as soon as the program's log tells it will
    // not be served as it should; the picture read, null when none came.
    QImage ReadCopy(const char* type, const char* format) {
        QProcess reader;
        session->Prepare(reader);
        reader.start(QStringLiteral("wl-paste"), {QStringLiteral("-t"), QString::fromLatin1(type)});
        QByteArray copied;
        WaitFor(
            [&] {
                reader.waitForReadyRead(0);
                copied += reader.readAllStandardOutput();
                return reader.state() == QProcess::NotRunning ||
                       !ServingFault(session->ProgramLog(), 0).isEmpty();
            },
            60000);
        reader.kill();
        reader.waitForFinished();
        copied += reader.readAllStandardOutput();
        const QString fault = ServingFault(session->ProgramLog(), 1);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        return QImage::fromData(copied, format).convertToFormat(QImage::Format_RGB32);
    }

    // Made first, removed last: the session ends the program writing in it before.
    QTemporaryDir home;
    std::unique_ptr<WaylandSession> session;
    // Larger than a pipe holds, so a reader that stops reading holds up the program's writing.
    const QImage original = Gradient(1200, 900);
};

TEST_P(WaylandCopy, ClipboardExchangesAnImageWithWlClipboardPixelForPixel) {
    EXPECT_EQ(ReadCopy("image/png", "PNG"), original);
    EXPECT_EQ(ReadCopy("image/bmp", "BMP"), original);
}

// Qt wrote a copy down a reader's pipe in one blocking write on the window's thread: a reader
// that stopped reading froze the window and every later reader waited behind it.
TEST_P(WaylandCopy, AReaderThatStopsReadingHoldsUpNeitherTheWindowNorTheNextReader) {
    const QString started = home.filePath(QStringLiteral("started"));
    const QString gate = home.filePath(QStringLiteral("gate"));
    const QString rest = home.filePath(QStringLiteral("rest"));
    ASSERT_EQ(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    // Takes the first byte, then stops reading until a line comes through the gate.
    QProcess stopping;
    session->Prepare(stopping);
    stopping.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("wl-paste -t image/bmp | { dd bs=1 count=1 of=\"$1\" "
                                   "status=none; read -r _ < \"$2\"; cat > \"$3\"; }"),
                    QStringLiteral("sh"), started, gate, rest});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(started).size() == 1; }, 30000))
        << "the stopping reader's transfer never began";

    EXPECT_EQ(ReadCopy("image/png", "PNG"), original)
        << "the next reader did not get the copy while the first had stopped";

    const int opened = open(QFile::encodeName(gate).constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(opened, 0) << "the stopping reader is gone";
    EXPECT_EQ(write(opened, "\n", 1), 1);
    close(opened);
    ASSERT_TRUE(stopping.waitForFinished(60000)) << "the stopped reader did not finish";
    QFile first(started);
    QFile second(rest);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    const QImage late = QImage::fromData(first.readAll() + second.readAll(), "BMP")
                            .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(late, original) << "the reader that had stopped did not get the whole copy";
}

// The compositor going away under the program ends it as a logout does: Qt ends the program at
// once, but the record being written is finished first and the session stays with the picture.
TEST(Wayland, WhenTheCompositorGoesTheRecordBeingWrittenIsFinishedAndTheSessionStays) {
    const QString missing = MissingTool({QStringLiteral("weston")});
    if (!missing.isEmpty()) {
        GTEST_SKIP() << missing.toStdString() << " is not installed (Debian package weston)";
    }
    QTemporaryDir home;
    // Noise: its record takes a while to write.
    QImage noise(4000, 3000, QImage::Format_RGB888);
    for (int y = 0; y < noise.height(); ++y) {
        QRandomGenerator(static_cast<quint32>(y))
            .fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.bytesPerLine() / 4);
    }
    TBitmap picture;
    picture.SetImage(noise, TPixelFormat::pf24bit);
    const QString file = home.filePath(QStringLiteral("noise.bmp"));
    WriteWholeFile(file, WriteBmp(picture));
    const QString root = home.path() + QStringLiteral("/.local/state/vistrel");

    WestonSession weston(WestonSession::Backend::Headless);
    ASSERT_TRUE(weston.Failure().isEmpty()) << weston.Failure().toStdString();
    ASSERT_TRUE(weston.StartProgram(home.path(), {file}));
    ASSERT_TRUE(WaitFor([&] { return AnImageRecordIsBeingWrittenOrDone(root); }, 30000))
        << "the picture named on the command line never reached the journal";
    EXPECT_TRUE(weston.EndCompositorUnderProgram(10000)) << "the program outlived its display";

    const QStringList sessions = SessionFolders(root);
    ASSERT_EQ(sessions.size(), 1);
    const TRestoredBoard board = ReadSession(sessions[0]);
    ASSERT_EQ(board.board.clips.size(), 1u);
    EXPECT_EQ(board.board.clips[0].image.Image(), noise);
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandCopy,
                         ::testing::Values(WaylandSession::Compositor::Weston,
                                           WaylandSession::Compositor::Sway),
                         [](const auto& info) { return WaylandSession::Name(info.param); });
