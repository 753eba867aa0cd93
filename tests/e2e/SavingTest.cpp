#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Cjpeg.h"
#include "Polling.h"
#include "ScreenChecks.h"
#include "XvfbSession.h"

TEST(SavingAsAUserDoes, PastedImageIsSavedAsCjpegWouldAndClosingAsksOnlyWhileUnsaved) {
    if (QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty()) {
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    }
    // Made first, removed last: the session ends the program writing in it before.
    QTemporaryDir home;
    QTemporaryDir out;
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    const QString window = session.StartProgram(home.path());
    ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";

    ASSERT_TRUE(ShowsEmptyGrid(session.ScreenWhere(ShowsTheEmptyGrid)))
        << "the window did not show its empty Clips";

    const QImage pixels = Gradient(101, 67);
    const QString pngPath = home.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(pixels.save(pngPath, "PNG"));
    const std::unique_ptr<QProcess> owner = session.OfferImage(pngPath);
    ASSERT_TRUE(owner) << "xclip did not take the clipboard";
    session.Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
    // Generous: the sanitized build on a loaded machine is many times slower.
    ASSERT_TRUE(WaitFor([&] { return !ShowsEmptyGrid(session.Screenshot()); }, 30000))
        << "the pasted picture did not show in a Clip";

    // Unsaved: closing asks, and Escape (Cancel) keeps the program running.
    session.RequestClose(window);
    const QString question = session.WaitForWindow(QStringLiteral("^Confirm$"));
    ASSERT_FALSE(question.isEmpty()) << "closing with an unsaved Clip asked nothing";
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_FALSE(session.ProgramEndsCleanly(500));

    // "Save Clips" lies 458 + 48 pixels across and 8 + 20 down in the control panel, under a
    // menu bar of about 22 pixels.
    const QPoint at = session.WindowPosition(window);
    session.Run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x() + 506),
                 QString::number(at.y() + 50), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(session.SaveAs(out.filePath("ClipA.jpg"))) << "the save dialog did not open";

    // The second Clip is the one selected at start.
    const QString saved = out.filePath(QStringLiteral("ClipA1.jpg"));
    // Written under a temporary name and renamed: once there, the file is whole.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); }, 30000));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == CjpegOf(pixels, home.path()));

    // Saved: closing asks nothing and the program ends.
    session.RequestClose(window);
    EXPECT_TRUE(session.ProgramEndsCleanly());
    owner->kill();
    owner->waitForFinished();
}
