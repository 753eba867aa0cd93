#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "ClipOwners.h"
#include "ScreenChecks.h"
#include "WestonSession.h"
#include "XvfbSession.h"

namespace {

// How many pixels of `area` differ between the two shots.
int ChangedPixels(const QImage& before, const QImage& after, const QRect& area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            changed += before.pixel(x, y) != after.pixel(x, y);
        }
    }
    return changed;
}

// The program on weston inside a private X server, whose window forwards xdotool's keys to the
// compositor, and clipboard owners of the tests' own that are slow, hang or die.
class WaylandPaste : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"weston", "weston-screenshooter", "wl-paste", "Xvfb", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        ASSERT_TRUE(x.Started()) << "Xvfb did not start";
        weston =
            std::make_unique<WestonSession>(WestonSession::Backend::InsideXServer, x.Display());
        ASSERT_TRUE(weston->Started()) << weston->Failure().toStdString();
        ASSERT_TRUE(weston->StartProgram(home.path()));
        ASSERT_TRUE(ShowsEmptyGrid(weston->WaitForScreen(ShowsTheEmptyGrid)))
            << "the window did not appear on the Wayland output";
        ASSERT_FALSE(FocusCompositorWindow(x).isEmpty())
            << "the compositor's window is not on the X server";
    }

    void Key(const QString& keys) {
        x.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    }

    // The owner takes the keyboard for a moment to get a serial, then gives it back. Qt makes
    // the program's window active again one compositor round trip after the keyboard returns;
    // keys that come sooner find no active window, and the window's shortcuts ignore them.
    TStartedProcess Own(const QStringList& arguments) {
        TStartedProcess owner = StartClipOwner(*weston, arguments);
        EXPECT_EQ(owner->state(), QProcess::Running) << "the owner did not take the clipboard";
        QThread::msleep(1000);
        return owner;
    }

    QString SavePng(const QImage& image, const QString& name) {
        const QString path = home.filePath(name);
        // A fast compression: the tests are about the transfer, not the file.
        EXPECT_TRUE(image.save(path, "PNG", 90));
        return path;
    }

    // Copies the selected Clip back, pressing Ctrl+C until the program owns the clipboard (keys
    // are held off while a paste is under way); the picture other programs then read, null when
    // the program did not take the clipboard.
    QImage CopyBack(int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() &&
               !weston->Run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})
                    .contains("image/bmp")) {
            Key(QStringLiteral("ctrl+c"));
            QThread::msleep(300);
        }
        if (deadline.hasExpired()) {
            return {};
        }
        return QImage::fromData(
                   weston->Run(QStringLiteral("wl-paste"),
                               {QStringLiteral("-t"), QStringLiteral("image/png")}, 30000),
                   "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }

    // A message box over the grid, answered; whether the grid then shows every Clip empty.
    bool AMessageLeavesTheGridEmpty(int appearsWithinMs) {
        const QImage box = weston->WaitForScreen(
            [](const QImage& shot) { return !ShowsEmptyGrid(shot); }, appearsWithinMs);
        if (ShowsEmptyGrid(box)) {
            ADD_FAILURE() << "no message appeared";
            return false;
        }
        Key(QStringLiteral("Return"));
        return ShowsEmptyGrid(weston->WaitForScreen(ShowsTheEmptyGrid, 5000));
    }

    // Before the sessions: removed only once they have ended the program writing in it.
    QTemporaryDir home;
    XvfbSession x;
    std::unique_ptr<WestonSession> weston;
};

}  // namespace

TEST_F(WaylandPaste, ALargePictureThatTakesSecondsToArriveIsPastedAndTheNextPasteWorks) {
    const QImage large = Gradient(6000, 4000);
    const auto slow = Own({QStringLiteral("--file"), SavePng(large, QStringLiteral("large.png")),
                           QStringLiteral("--delay-ms"), QStringLiteral("8000")});
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(CopyBack(60000) == large) << "the large picture did not arrive exactly";

    const QImage small = Gradient(301, 199);
    const auto quick = Own({QStringLiteral("--file"), SavePng(small, QStringLiteral("small.png"))});
    QElapsedTimer clock;
    clock.start();
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(CopyBack(10000) == small) << "the next paste did not work at once";
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(WaylandPaste, AnOwnerThatNeverWritesFreezesNothing) {
    const auto hung = Own({QStringLiteral("--silent")});
    // The menu's enabling step asks for the types, which the program holds already.
    const QImage before = weston->Screenshot();
    QElapsedTimer clock;
    clock.start();
    // Held down until the menu shows, as a person's keys are: the menu asks weston for its grab
    // with the serial of the key press, which weston refuses once the key has come up.
    x.Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("alt+e")});
    const QRect menuArea(0, 20, 300, 200);
    const QImage menu = weston->WaitForScreen(
        [&](const QImage& shot) { return ChangedPixels(before, shot, menuArea) > 1000; }, 3000);
    x.Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("alt+e")});
    EXPECT_GT(ChangedPixels(before, menu, menuArea), 1000) << "the Edit menu did not open";
    EXPECT_LT(clock.elapsed(), 2000);
    // The first Escape closes the menu, the second leaves the menu bar.
    Key(QStringLiteral("Escape"));
    Key(QStringLiteral("Escape"));

    // The paste waits for the owner until Escape. (A paste after the message box is left out:
    // weston's kiosk shell gives the keyboard to no window once the box has closed.)
    Key(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(WaitForSaying(*hung, "asked", 10000)) << "the paste did not ask for the picture";
    Key(QStringLiteral("Escape"));
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(3000)) << "the abandoned paste changed a Clip";
}

TEST_F(WaylandPaste, EscapeCancelsAPasteThatIsWaitedFor) {
    const auto slow =
        Own({QStringLiteral("--file"), SavePng(Gradient(64, 48), QStringLiteral("slow.png")),
             QStringLiteral("--delay-ms"), QStringLiteral("60000")});
    Key(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(WaitForSaying(*slow, "asked", 10000)) << "the paste did not ask for the picture";
    Key(QStringLiteral("Escape"));
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(5000)) << "the cancelled paste changed a Clip";
}

TEST_F(WaylandPaste, AnOwnerThatDiesHalfWayChangesNoClip) {
    const auto dying =
        Own({QStringLiteral("--file"), SavePng(Gradient(1200, 900), QStringLiteral("dying.png")),
             QStringLiteral("--piece-delay-ms"), QStringLiteral("20"),
             QStringLiteral("--die-after"), QStringLiteral("1000000")});
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(10000)) << "the broken paste changed a Clip";
}

// The memory this takes is measured on the pipe reader alone (PipeTransfer).
TEST_F(WaylandPaste, APipeThatNeverEndsIsRefusedAtTheCeilingAndChangesNoClip) {
    const auto endless =
        Own({QStringLiteral("--endless"), QStringLiteral("--piece"), QString::number(1024 * 1024)});
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(120000)) << "the refused paste changed a Clip";
}
