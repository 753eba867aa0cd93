#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <iostream>

#include "ClipOwners.h"
#include "CopyBack.h"
#include "Polling.h"
#include "ScreenChecks.h"
#include "XvfbSession.h"
#include "platform/clipboard/TransferLimits.h"
#include "support/Sanitizers.h"

namespace {

// The program on a private X server, its window focused for keys.
class SlowPaste : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.Started()) << "Xvfb did not start";
        window = session.StartProgram(home.path());
        ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";
        session.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    }

    void Key(const QString& keys) {
        session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    }

    QString SavePng(const QImage& image, const QString& name) {
        const QString path = home.filePath(name);
        // A fast compression: the tests are about the transfer, not the file.
        EXPECT_TRUE(image.save(path, "PNG", 90));
        return path;
    }

    // A large picture from an owner that takes seconds to make it, then at once a small one
    // from another owner: both arrive exactly.
    void PasteLargeSlowThenSmall(const std::function<TStartedProcess(QString)>& owner) {
        const QImage large = Gradient(6000, 4000);
        const TStartedProcess slow = owner(SavePng(large, QStringLiteral("large.png")));
        ASSERT_EQ(slow->state(), QProcess::Running);
        Key(QStringLiteral("ctrl+v"));
        EXPECT_TRUE(CopyBack(session, 60000) == large)
            << "the large picture did not arrive exactly";

        const QImage small = Gradient(301, 199);
        const auto quick = StartClipOwner(
            session, {QStringLiteral("--file"), SavePng(small, QStringLiteral("small.png"))});
        Key(QStringLiteral("ctrl+v"));
        // Ten seconds: generous for a small picture, far short of the minute a paste held up by
        // the last one would wait for an answer.
        EXPECT_TRUE(CopyBack(session, 10000) == small) << "the next paste did not work at once";
    }

    // The large picture pasted into the selected Clip and copied out of it again.
    QImage CopyALargePicture() {
        const QImage large = Gradient(6000, 4000);
        const auto owner = StartClipOwner(
            session, {QStringLiteral("--file"), SavePng(large, QStringLiteral("large.png"))});
        Key(QStringLiteral("ctrl+v"));
        EXPECT_TRUE(CopyBack(session, 60000) == large)
            << "the large picture did not arrive exactly";
        return large;
    }

    // The tests' own reader of the clipboard, which can stop reading half-way: `pause` is one of
    // the two below, or none.
    std::unique_ptr<QProcess> Read(const QString& type, const QStringList& pause = {}) {
        return session.Start(QStringLiteral(VISTREL_CLIP_READER),
                             QStringList{QStringLiteral("--type"), type} + pause);
    }
    static QStringList PausingFor(int ms) {
        return {QStringLiteral("--pause-after"), QStringLiteral("2"), QStringLiteral("--pause-ms"),
                QString::number(ms)};
    }
    // Until its input is closed: the test acts while the reader certainly waits.
    static QStringList PausingUntilTold() {
        return {QStringLiteral("--pause-after"), QStringLiteral("2"),
                QStringLiteral("--pause-until-told")};
    }
    static bool WaitUntilPaused(QProcess& reader) {
        return WaitForSaying(reader, "paused", 60000, QProcess::StandardError);
    }

    static QImage ReadOut(QProcess& reader) {
        EXPECT_TRUE(reader.waitForFinished(60000)) << "the reader did not finish";
        EXPECT_EQ(reader.exitCode(), 0);
        return QImage::fromData(reader.readAllStandardOutput())
            .convertToFormat(QImage::Format_RGB32);
    }

    // Before the session: removed only once the session has ended the program writing in it.
    QTemporaryDir home;
    XvfbSession session;
    QString window;
};

}  // namespace

TEST_F(SlowPaste, ALargePictureThatTakesSecondsToArriveIsPastedAndTheNextPasteWorks) {
    PasteLargeSlowThenSmall([this](const QString& png) {
        return StartClipOwner(session, {QStringLiteral("--file"), png, QStringLiteral("--delay-ms"),
                                        QStringLiteral("8000")});
    });
}

TEST_F(SlowPaste, ARealGtkProgramThatMakesItsPngOnRequestIsWaitedFor) {
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/python3/dist-packages/gi"))) {
        GTEST_SKIP() << "python3-gi is not installed";
    }
    PasteLargeSlowThenSmall([this](const QString& png) {
        return StartClipOwner(session,
                              {QStringLiteral(VISTREL_GTK_OWNER), png, QStringLiteral("8")},
                              QStringLiteral("/usr/bin/python3"));
    });
}

TEST_F(SlowPaste, AnOwnerThatNeverAnswersFreezesNothing) {
    const auto hung = StartClipOwner(session, {QStringLiteral("--silent")});
    Key(QStringLiteral("ctrl+v"));
    Key(QStringLiteral("alt+e"));
    // The type list is asked with a limit of a second; a paste that waited for the owner's
    // picture would hold the window for a minute.
    const QString menu = session.WaitForWindow(QStringLiteral(".*"), 20000, window);
    EXPECT_FALSE(menu.isEmpty()) << "the Edit menu did not open";
    Key(QStringLiteral("Escape"));

    const QImage small = Gradient(301, 199);
    const auto quick = StartClipOwner(
        session, {QStringLiteral("--file"), SavePng(small, QStringLiteral("small.png"))});
    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(CopyBack(session, 10000) == small);
}

TEST_F(SlowPaste, EscapeCancelsAPasteThatIsWaitedFor) {
    const auto slow = StartClipOwner(
        session, {QStringLiteral("--file"), SavePng(Gradient(64, 48), QStringLiteral("slow.png")),
                  QStringLiteral("--delay-ms"), QStringLiteral("60000")});
    Key(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(WaitForSaying(*slow, "asked", 10000)) << "the paste did not ask for the picture";
    Key(QStringLiteral("Escape"));
    // Half the owner's minute: a box by then came from the Escape, not from the owner's answer.
    const QString box = session.WaitForWindow(QStringLiteral("^Vistrel$"), 30000, window);
    EXPECT_FALSE(box.isEmpty()) << "no message said the paste was cancelled";
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitFor([&] { return ShowsEmptyGrid(session.Screenshot()); }, 5000))
        << "the cancelled paste changed a Clip";
}

TEST_F(SlowPaste, AnOwnerThatSendsWithoutEndIsRefusedAtTheCeilingAndChangesNoClip) {
    const auto endless = StartClipOwner(
        session, {QStringLiteral("--bytes"), QStringLiteral("100"), QStringLiteral("--endless"),
                  QStringLiteral("--piece"), QString::number(1024 * 1024)});
    Key(QStringLiteral("ctrl+v"));
    const QString box = session.WaitForWindow(QStringLiteral("^Vistrel$"), 120000, window);
    EXPECT_FALSE(box.isEmpty()) << "no message said the image is too large";
    const qint64 peak = session.ProgramPeakMemory();
    std::cout << "peak while refusing: " << peak / (1024 * 1024) << " MiB\n";
    if (!kAddressSanitizer) {
        EXPECT_LE(peak, TTransferLimits().maxBytes * 12 / 10);
    }
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitFor([this] { return ShowsEmptyGrid(session.Screenshot()); }, 5000))
        << "the refused paste changed a Clip";
}

// Qt's clipboard gave up on a reader that stopped for longer than a few seconds in the middle of
// a large transfer, and the reader never got the rest.
TEST_F(SlowPaste, ACopyReachesAReaderThatStopsHalfWayForLongerThanQtWaits) {
    const QImage large = CopyALargePicture();
    const auto reader = Read(QStringLiteral("image/bmp"), PausingFor(7000));
    EXPECT_TRUE(ReadOut(*reader) == large) << "the paused reader did not get the picture exactly";
}

TEST_F(SlowPaste, TwoReadersAtOnceEachGetTheWholeCopy) {
    const QImage large = CopyALargePicture();
    const auto slow = Read(QStringLiteral("image/png"), PausingUntilTold());
    ASSERT_TRUE(WaitUntilPaused(*slow)) << "the slow reader never began its transfer";
    const auto quick = Read(QStringLiteral("image/bmp"));
    EXPECT_TRUE(ReadOut(*quick) == large) << "the quick reader did not get the picture exactly";
    slow->closeWriteChannel();
    EXPECT_TRUE(ReadOut(*slow) == large) << "the slow reader did not get the picture exactly";
}

// The owner watches each reader's window: one that is gone half-way leaves nothing behind.
TEST_F(SlowPaste, AReaderThatDiesHalfWayHarmsNoLaterReader) {
    const QImage large = CopyALargePicture();
    const auto dying = Read(QStringLiteral("image/bmp"), PausingUntilTold());
    EXPECT_TRUE(WaitUntilPaused(*dying)) << "the reader never began its transfer";
    dying->kill();
    dying->waitForFinished();
    const auto next = Read(QStringLiteral("image/png"));
    EXPECT_TRUE(ReadOut(*next) == large) << "the next reader did not get the picture exactly";
}
