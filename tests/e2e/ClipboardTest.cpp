#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "CopyBack.h"
#include "ScreenChecks.h"
#include "XvfbSession.h"

TEST(ClipboardWithOtherPrograms, AnImageGoesInAndComesBackOutPixelForPixel) {
    // Made first, removed last: the session ends the program writing in it before.
    QTemporaryDir home;
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    const QString window = session.StartProgram(home.path());
    ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";

    const QImage original = Gradient(301, 199);
    const QString pngPath = home.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(original.save(pngPath, "PNG"));
    const std::unique_ptr<QProcess> owner = session.OfferImage(pngPath);
    ASSERT_TRUE(owner) << "xclip did not take the clipboard";

    session.Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
    const QImage back = CopyBack(session, 30000);
    ASSERT_FALSE(back.isNull()) << "the program did not offer the Clip as image/png";
    EXPECT_EQ(back, original);
    // xclip ends once it has lost the clipboard to the program.
    owner->waitForFinished(3000);
}
