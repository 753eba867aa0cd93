// The session journal from the window: a crashed session offered back at start-up, damage named,
// the warning when nothing can be kept, and the session removed when the program ends on purpose.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include "clips/ClipLimit.h"
#include "clips/SessionFolders.h"
#include "clips/SessionReader.h"
#include "clips/SessionWriter.h"
#include "platform/base/FileIO.h"
#include "platform/desktop/Application.h"
#include "support/MainWindowFixture.h"
#include "support/ScratchMount.h"

namespace {

// The number goes into both the width and the red channel, so two pictures differ in size and
// colour: Solid(1) is 11 x 8, Solid(2) is 12 x 8. A Clip restored with the wrong picture therefore
// fails the comparison.
QImage Solid(int number) {
    QImage image(10 + number, 8, QImage::Format_RGB32);
    image.fill(qRgb(number, 100, 200));
    return image;
}

TBitmap Picture(int number) {
    TBitmap bitmap;
    bitmap.SetImage(Solid(number), TPixelFormat::pf32bit);
    return bitmap;
}

class SessionRestore : public MainWindowFixture {
  protected:
    // A test has to leave its crashed session, and where needed change XDG_STATE_HOME, before the
    // window exists. Each one calls CreateWindow() itself once that is done.
    bool CreatesWindowInSetUp() const override { return false; }
    void TearDown() override {
        // Steps installed by the tests capture a local bool by reference, and that variable is
        // gone by now. The step is emptied before the base class tears down, so nothing can call
        // it any more.
        TApplication::Instance()->SetTerminateStep({});
        MainWindowFixture::TearDown();
    }

    // A session left by a program that was killed; its folder.
    QString Orphan(const TBoardSnapshot& board) {
        // The writer goes out of scope on return while its folder stays on disk, which is the
        // state the window later finds as a crashed session. The flag stays false so that the
        // write runs to its end.
        TSessionWriter writer(SessionsRoot());
        const std::atomic<bool> notCancelled = false;
        writer.Write(board, notCancelled);
        return writer.Folder();
    }

    // Lets the journal write what it was given and the window take in its report.
    void Settle() {
        // The flush comes first: events processed before the write has finished could not include
        // its report.
        Probe().FlushJournal();
        QCoreApplication::processEvents();
    }

    // Sets the Clip count and the occupied Clips; the selection and undo fields keep their
    // defaults unless a test fills them in. A clip entry starts with its index and its dirty flag,
    // so {20, 0, ...} is Clip 20, not dirty.
    static TBoardSnapshot Board(int clipCount, std::vector<TBoardSnapshot::Clip> clips) {
        TBoardSnapshot board;
        board.clipCount = clipCount;
        board.clips = std::move(clips);
        return board;
    }
};

TEST_F(SessionRestore, TheNewestOrphanIsOfferedAtEachStartAndYesRebuildsItsBoard) {
    TBoardSnapshot older =
        Board(24, {{0, 1, Picture(1), {}}, {20, 0, Picture(2), {}}, {23, 1, Picture(3), {}}});
    // Selection, undo index and occupied Clips all differ from a fresh window, so each has to come
    // from the session to match below.
    older.selected = 20;
    older.undoIndex = 5;
    older.undoFlag = 1;
    older.undoImage = Picture(4);
    const QString olderFolder = Orphan(older);
    const QString newerFolder = Orphan(Board(18, {{7, 1, Picture(5), {}}}));
    CreateWindow();

    // The newer session is offered first. No discards it for good: its folder goes and its picture
    // in Clip 7 is not loaded.
    dialogs.answers = {Dialogs::Answer::No};
    Window().OfferRestore();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const Dialogs::Message& question = dialogs.messages[0];
    EXPECT_EQ(question.text, "Vistrel did not close normally. Restore the 1 image it held?");
    EXPECT_EQ(question.caption, "Vistrel");
    EXPECT_EQ(question.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(question.icon, Dialogs::Icon::Question);
    EXPECT_FALSE(QFile::exists(newerFolder));
    EXPECT_TRUE(Probe().bmp(7).Empty());

    // The next start offers the other one.
    dialogs.messages.clear();
    // The count of 4 is the three occupied Clips 0, 20 and 23 plus the undo image.
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    EXPECT_EQ(
        dialogs.Texts(),
        std::vector<QString>{"Vistrel did not close normally. Restore the 4 images it held, one "
                             "of them the image Undo brings back?"});
    KestovaProbe p = Probe();
    ASSERT_EQ(p.ClipCt(), 24);
    // The thumbnails must grow along with the Clip count, from the window's own number to the 24
    // of the session.
    EXPECT_EQ(p.IMsSize(), 24u);
    EXPECT_EQ(p.bmp(20).Image(), Solid(2));
    EXPECT_EQ(p.IM(20)->Picture().Image(), Solid(2));
    EXPECT_EQ(p.isDirtyFlag()[0], 1);
    EXPECT_EQ(p.isDirtyFlag()[20], 0);
    EXPECT_EQ(p.isDirtyFlag()[23], 1);
    EXPECT_EQ(p.pbFlag(), 20);
    EXPECT_EQ(p.uFlag(), 5);
    EXPECT_EQ(p.ubmp().Image(), Solid(4));
    EXPECT_EQ(p.uDirtyFlag(), 1);

    // The restored board is kept by this program's own session from now on, and the crashed
    // one goes once it is.
    Settle();
    // Again three Clips and the undo image, now held by the running program's session.
    EXPECT_EQ(HeldImages(Probe().SessionFolder()), 4);
    EXPECT_FALSE(QFile::exists(olderFolder));
    dialogs.messages.clear();
    // Nothing is left to offer: both crashed sessions are gone, and the program's own live session
    // does not count as one.
    Window().OfferRestore();
    EXPECT_TRUE(dialogs.messages.empty());
}

// A box that ends without an answer (the program ending under it) once counted as a No.
TEST_F(SessionRestore, AQuestionLeftUnansweredKeepsTheSessionForTheNextStart) {
    const QString folder = Orphan(Board(18, {{3, 1, Picture(1), {}}}));
    CreateWindow();
    dialogs.answers = {Dialogs::Answer::None};
    Window().OfferRestore();
    EXPECT_TRUE(QFile::exists(folder));
    EXPECT_TRUE(Probe().bmp(3).Empty());

    // The same window can ask again because the unanswered question left the folder in place.
    // Messages were not cleared, so the second question brings the count to 2.
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(Probe().bmp(3).Image(), Solid(1));
}

TEST_F(SessionRestore, WhatCouldNotBeRestoredIsNamedInOneMessage) {
    const QString folder = Orphan(Board(18, {{2, 1, Picture(1), {}}, {4, 1, Picture(2), {}}}));
    // entryList sorts by name by default, so images[1] is the later record, which belongs to Clip
    // 4 as the message below confirms.
    const QStringList images = QDir(folder).entryList({"image-*"});
    ASSERT_EQ(images.size(), 2);
    // The second picture's record, cut short as a power cut leaves it.
    const QString second = folder + '/' + images[1];
    WriteWholeFile(second, ReadWholeFile(second).left(40));
    CreateWindow();
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    // The first message is the question and the second names the damage. Clip 2 is still restored
    // from its intact record.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Some of what Vistrel held could not be restored: Clip 4.");
    EXPECT_EQ(dialogs.messages[1].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(Probe().bmp(2).Image(), Solid(1));
    EXPECT_TRUE(Probe().bmp(4).Empty());
    // The damaged session goes too once the part that could be read is kept by the new one.
    Settle();
    EXPECT_FALSE(QFile::exists(folder));
}

TEST_F(SessionRestore, ACrashedSessionStaysUntilItsBoardIsKeptAgainOrTheProgramEndsOnPurpose) {
    // A small disk of 64 KiB that can be filled up. Where it cannot be mounted the test is skipped
    // rather than failed.
    ScratchMount disk(64 * 1024);
    if (!disk.IsMounted()) {
        GTEST_SKIP() << disk.Reason().toStdString();
    }
    // Set before Orphan() so that the crashed session is written to the small disk.
    qputenv("XDG_STATE_HOME", disk.Path().toUtf8());
    const QString folder = Orphan(Board(18, {{2, 1, Picture(1), {}}, {4, 1, Picture(2), {}}}));
    // Filled after the crashed session is complete and before the window starts, so the old
    // session is whole and the new one finds no room.
    disk.Fill();
    CreateWindow();
    bool ended = false;
    // Replaces the real end of the program with a flag, so the test goes on after the exit.
    TApplication::Instance()->SetTerminateStep([&ended] { ended = true; });
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    Settle();
    EXPECT_EQ(Probe().bmp(4).Image(), Solid(2));
    // This session cannot keep the board on the full disk: the crashed one still does.
    EXPECT_EQ(HeldImages(folder), 2);

    // Ending on purpose removes the crashed session as well, although its board was never written
    // anew.
    Window().Exit1->trigger();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(SessionFolders(SessionsRoot()).isEmpty());
}

TEST_F(SessionRestore, AnEndNotAskedForRightAfterARestoreLeavesOnlyTheNewSession) {
    const QString folder = Orphan(Board(18, {{2, 1, Picture(1), {}}}));
    CreateWindow();
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    // As a logout ends the program: the board is written on the way out.
    DestroyWindow();
    // There was no Settle() before the window went, so the restored board had to be written during
    // destruction. The crashed folder must be gone and the one left must hold the image.
    const QStringList sessions = SessionFolders(SessionsRoot());
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_NE(sessions[0], folder);
    EXPECT_EQ(HeldImages(sessions[0]), 1);
}

TEST_F(SessionRestore, TheLargestBoardComesBackAndAddClipsStopsThere) {
    // The picture sits in the last Clip, index kMaxClipCount - 1, so the test covers the top index
    // as well as the count.
    Orphan(Board(kMaxClipCount, {{kMaxClipCount - 1, 1, Picture(1), {}}}));
    CreateWindow();
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    ASSERT_EQ(Probe().ClipCt(), kMaxClipCount);
    EXPECT_EQ(Probe().bmp(kMaxClipCount - 1).Image(), Solid(1));

    // Drops the restore question, so that the one message counted below is the refusal to add
    // Clips.
    dialogs.messages.clear();
    Window().bAddClick();
    EXPECT_EQ(Probe().ClipCt(), kMaxClipCount);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Vistrel holds at most %1 Clips: ").arg(kMaxClipCount)))
        << dialogs.messages[0].text.toStdString();
}

TEST_F(SessionRestore, ABoardOfMoreClipsThanTheProgramHoldsIsRefusedAndItsImagesComeBack) {
    // The count is above what the program accepts, and the picture sits at the last index of that
    // board. The board is not built at that size: the window ends with 6 Clips and the picture
    // moves to Clip 0.
    Orphan(Board(1000002, {{1000001, 1, Picture(1), {}}}));
    CreateWindow();
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    EXPECT_EQ(Probe().ClipCt(), 6);
    EXPECT_EQ(Probe().bmp(0).Image(), Solid(1));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
              "Some of what Vistrel held could not be restored: the order of the Clips.");
}

TEST_F(SessionRestore, AnOrphanWithoutImagesGoesWithoutAQuestion) {
    const QString folder = Orphan(Board(18, {}));
    CreateWindow();
    Window().OfferRestore();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(QFile::exists(folder));
}

TEST_F(SessionRestore, AnOrphanHoldingOnlyTheUndoImageIsOfferedAndUndoBringsItBack) {
    TBoardSnapshot board = Board(18, {});
    // An undo image with no occupied Clip still counts as one image, so this session is offered,
    // unlike one that holds nothing.
    board.undoIndex = 3;
    board.undoFlag = 1;
    board.undoImage = Picture(1);
    Orphan(board);
    CreateWindow();
    dialogs.answers = {Dialogs::Answer::Yes};
    Window().OfferRestore();
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{"Vistrel did not close normally. Restore the "
                                                    "1 image it held, the one Undo brings back?"});
    // The undo image returns to the Clip it was recorded for, 3, together with its dirty flag of
    // 1.
    Window().Undo1Click();
    EXPECT_EQ(Probe().bmp(3).Image(), Solid(1));
    EXPECT_EQ(Probe().isDirtyFlag()[3], 1);
}

TEST_F(SessionRestore, AJournalThatCannotBeWrittenWarnsOnceThatImagesAreNotProtected) {
    // A file where the state folder should be.
    const QString blocked = HomePath() + QStringLiteral("/blocked");
    WriteWholeFile(blocked, "in the way");
    qputenv("XDG_STATE_HOME", blocked.toUtf8());
    CreateWindow();
    // Each round settles, so the journal gets two chances to report its failure, and the second
    // must stay silent.
    for (int n = 1; n <= 2; ++n) {
        QGuiApplication::clipboard()->setImage(Solid(n));
        Window().Paste1Click();
        Settle();
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const Dialogs::Message& warning = dialogs.messages[0];
    EXPECT_TRUE(warning.text.startsWith("The images are not protected from a crash"))
        << warning.text.toStdString();
    EXPECT_TRUE(warning.text.contains(blocked));
    EXPECT_EQ(warning.caption, "Vistrel");
    EXPECT_EQ(warning.icon, Dialogs::Icon::Warning);
    // The window goes on as before.
    EXPECT_EQ(Probe().bmp(1).Image(), Solid(2));
}

TEST_F(SessionRestore, EndingOnPurposeRemovesTheSession) {
    struct Case {
        const char* name;
        std::function<void(TfKestova&)> end;
    };
    for (const Case& c :
         {Case{"Exit button, question answered No",
               [](TfKestova& w) { QTest::mouseClick(w.bExit, Qt::LeftButton); }},
          Case{"File > Exit", [](TfKestova& w) { w.Exit1->trigger(); }},
          Case{"window closed, question answered No", [](TfKestova& w) { w.close(); }}}) {
        // Names the way out in a failure message, since the three cases share the same checks.
        SCOPED_TRACE(c.name);
        CreateWindow();
        bool ended = false;
        // The flag lives for one round, so the step is installed anew each time round the loop.
        TApplication::Instance()->SetTerminateStep([&ended] { ended = true; });
        // The Clip is marked dirty so that the ways out that ask about unsaved images have a
        // reason to ask.
        Probe().Occupy(3, Picture(1), 1);
        // Ensures the session folder is on disk before the end; without it the later check that it
        // is gone would prove nothing.
        Probe().FlushJournal();
        const QString folder = Probe().SessionFolder();
        ASSERT_TRUE(QFile::exists(folder));
        dialogs.answers = {Dialogs::Answer::No};
        c.end(Window());
        EXPECT_TRUE(ended);
        EXPECT_FALSE(QFile::exists(folder));
        // Destroying the window after an end on purpose must not write the session again, so the
        // root is checked once more.
        DestroyWindow();
        EXPECT_TRUE(SessionFolders(SessionsRoot()).isEmpty());
        // An answer that no question used up would otherwise carry over into the next round.
        dialogs.answers.clear();
        dialogs.messages.clear();
    }
}

}  // namespace
