#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <iostream>
#include <memory>

#include "ClipOwners.h"
#include "Polling.h"
#include "ScreenChecks.h"
#include "WaylandSession.h"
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

// The program on a Wayland desktop with clipboard owners of the tests' own that are slow, hang
// or die.
class WaylandPaste : public ::testing::TestWithParam<WaylandSession::Compositor> {
  protected:
    void SetUp() override {
        const QString missing = WaylandSession::MissingTool(GetParam());
        if (!missing.isEmpty()) {
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        }
        session = WaylandSession::Make(GetParam());
        ASSERT_TRUE(session->Failure().isEmpty()) << session->Failure().toStdString();
        // The pointer crosses the window as it is moved into place.
        WriteSettingsWithoutRollover(home.path());
        ASSERT_TRUE(session->StartProgram(home.path()));
        firstClip = session->PlaceProgram();
        ASSERT_NE(firstClip, QPoint(-1, -1))
            << "the window did not appear on the Wayland output with the keyboard";
    }

    void TearDown() override {
        if (HasFailure() && session) {
            std::cout << "The program's standard error:\n"
                      << session->ProgramLog().toStdString() << std::endl;
        }
    }

    void Key(const QString& keys) { session->Key(keys); }

    bool ShowsActive(const QImage& shot) const { return ShowsActiveWindow(shot, firstClip); }

    // The owner takes the keyboard to get a serial, then gives it back. Qt makes the program's
    // window active again one compositor round trip after the keyboard returns; keys that come
    // sooner find no active window, and the window's shortcuts ignore them. So the keyboard goes
    // back only once the window shows it lost it, and the test goes on once it shows it has it
    // again: a window seen active before it knew of the loss would let keys in too soon.
    TStartedProcess Own(const QStringList& arguments) {
        TStartedProcess owner = StartClipOwner(*session, arguments);
        EXPECT_EQ(owner->state(), QProcess::Running) << "the owner did not take the clipboard";
        EXPECT_FALSE(ShowsActive(session->WaitForScreen([this](const QImage& shot) {
            return !ShowsActive(shot);
        }))) << "the program's window did not lose the keyboard to the owner";
        EXPECT_TRUE(LetGoOfKeyboard(*owner)) << "the owner did not close its window";
        EXPECT_TRUE(ShowsActive(session->WaitForScreen([this](const QImage& shot) {
            return ShowsActive(shot);
        }))) << "the program's window did not get the keyboard back";
        return owner;
    }

    QString SavePng(const QImage& image, const QString& name) {
        const QString path = home.filePath(name);
        // A fast compression: the tests are about the transfer, not the file.
        EXPECT_TRUE(image.save(path, "PNG", 90));
        return path;
    }

    // Copies the selected Clip, `clip` of the first row (Clip 1 at start-up), back once the window
    // shows the paste in it and has the keyboard; the picture other programs then read, null when
    // the paste did not show or the program did not take the clipboard. Ctrl+C is pressed once:
    // keys pressed while the window is still busy after the paste wait in its queue, and each would
    // copy again later, taking the clipboard back from the next owner. Where the compositor lets
    // only a client with the keyboard read the clipboard (weston), wl-paste takes the keyboard
    // for a moment, so none runs before the key is in.
    QImage CopyBack(int clip, int timeoutMs) {
        const QPoint corner = firstClip + QPoint(kClipPitch * clip, 0);
        const auto pasted = [&](const QImage& shot) {
            return ShowsActive(shot) && !IsBlackSquare(shot, corner, kThumbnailEdge);
        };
        if (!pasted(session->WaitForScreen(pasted, timeoutMs))) {
            ADD_FAILURE() << "the paste did not show in Clip " << clip;
            return {};
        }
        Key(QStringLiteral("ctrl+c"));
        const bool owned = WaitFor(
            [this] {
                return session->Run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})
                    .contains("image/bmp");
            },
            timeoutMs);
        if (!owned) {
            ADD_FAILURE() << "the program did not take the clipboard";
            return {};
        }
        // Generous: 96 MB of PNG through a debug build on a busy machine.
        return QImage::fromData(
                   session->Run(QStringLiteral("wl-paste"),
                                {QStringLiteral("-t"), QStringLiteral("image/png")}, 120000),
                   "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }

    // A message box, answered; whether the grid then shows every Clip empty. The box is seen by
    // the keyboard it takes from the main window: the desktop places it where it likes, over
    // the grid or not.
    bool AMessageLeavesTheGridEmpty(int appearsWithinMs) {
        const auto boxShown = [this](const QImage& shot) {
            return ShowsActiveMessage(shot, firstClip);
        };
        if (!boxShown(session->WaitForScreen(boxShown, appearsWithinMs))) {
            ADD_FAILURE() << "no message appeared";
            return false;
        }
        Key(QStringLiteral("Return"));
        return ShowsEmptyGrid(session->WaitForScreen(
            [this](const QImage& shot) { return ShowsActive(shot) && ShowsEmptyGrid(shot); }));
    }

    // Before the session: removed only once it has ended the program writing in it.
    QTemporaryDir home;
    std::unique_ptr<WaylandSession> session;
    QPoint firstClip;
};

}  // namespace

TEST_P(WaylandPaste, ALargePictureThatTakesSecondsToArriveIsPastedAndTheNextPasteWorks) {
    const QImage large = Gradient(6000, 4000);
    const auto slow = Own({QStringLiteral("--file"), SavePng(large, QStringLiteral("large.png")),
                           QStringLiteral("--delay-ms"), QStringLiteral("8000")});
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(CopyBack(1, 60000) == large) << "the large picture did not arrive exactly";

    const QImage small = Gradient(301, 199);
    const auto quick = Own({QStringLiteral("--file"), SavePng(small, QStringLiteral("small.png"))});
    // Into the next Clip, where the paste shows as it comes.
    Key(QStringLiteral("Right"));
    Key(QStringLiteral("ctrl+v"));
    // Within half the minute the slow owner was given: a paste held up by what is left of the
    // first one waits that long. How fast it goes is the benchmarks' business.
    EXPECT_TRUE(CopyBack(2, 30000) == small) << "the next paste did not work at once";
}

TEST_P(WaylandPaste, AnOwnerThatNeverWritesFreezesNothing) {
    const auto hung = Own({QStringLiteral("--silent")});
    // The menu's enabling step asks for the types, which the program holds already, and not for
    // the data, which would wait for the owner that never writes.
    const QImage before = session->Screenshot();
    // Held down until the menu shows, as a person's keys are: the menu asks the compositor for
    // its grab with the serial of the key press, which weston refuses once the key has come up.
    session->KeyDown(QStringLiteral("alt+e"));
    // From the menu bar down over the first row of the grid.
    const QRect menuArea(firstClip + QPoint(-20, -150), QSize(300, 200));
    const QImage menu = session->WaitForScreen(
        [&](const QImage& shot) { return ChangedPixels(before, shot, menuArea) > 1000; });
    session->KeyUp(QStringLiteral("alt+e"));
    EXPECT_GT(ChangedPixels(before, menu, menuArea), 1000) << "the Edit menu did not open";
    hung->waitForReadyRead(0);
    EXPECT_FALSE(hung->readAllStandardOutput().contains("asked"))
        << "opening the menu asked the owner for its data";
    // The first Escape closes the menu, the second leaves the menu bar.
    Key(QStringLiteral("Escape"));
    Key(QStringLiteral("Escape"));

    // The paste waits for the owner until Escape.
    Key(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(WaitForSaying(*hung, "asked", 10000)) << "the paste did not ask for the picture";
    Key(QStringLiteral("Escape"));
    // Within half the minute that a paste waits for its first byte: Escape ended it.
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(30000)) << "the abandoned paste changed a Clip";
}

TEST_P(WaylandPaste, EscapeCancelsAPasteThatIsWaitedFor) {
    const auto slow =
        Own({QStringLiteral("--file"), SavePng(Gradient(64, 48), QStringLiteral("slow.png")),
             QStringLiteral("--delay-ms"), QStringLiteral("60000")});
    Key(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(WaitForSaying(*slow, "asked", 10000)) << "the paste did not ask for the picture";
    Key(QStringLiteral("Escape"));
    // Within half the owner's minute: Escape ended the paste.
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(30000)) << "the cancelled paste changed a Clip";
}

TEST_P(WaylandPaste, AnOwnerThatDiesHalfWayChangesNoClip) {
    const auto dying =
        Own({QStringLiteral("--file"), SavePng(Gradient(1200, 900), QStringLiteral("dying.png")),
             QStringLiteral("--piece-delay-ms"), QStringLiteral("20"),
             QStringLiteral("--die-after"), QStringLiteral("1000000")});
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(10000)) << "the broken paste changed a Clip";
}

// The memory this takes is measured on the pipe reader alone (PipeTransfer).
TEST_P(WaylandPaste, APipeThatNeverEndsIsRefusedAtTheCeilingAndChangesNoClip) {
    const auto endless =
        Own({QStringLiteral("--endless"), QStringLiteral("--piece"), QString::number(1024 * 1024)});
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(AMessageLeavesTheGridEmpty(120000)) << "the refused paste changed a Clip";
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandPaste,
                         ::testing::Values(WaylandSession::Compositor::Weston,
                                           WaylandSession::Compositor::Sway),
                         [](const auto& info) { return WaylandSession::Name(info.param); });
