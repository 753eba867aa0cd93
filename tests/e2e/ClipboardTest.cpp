#include <gtest/gtest.h>

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ScreenChecks.h"
#include "XvfbSession.h"

TEST(ClipboardWithOtherPrograms, AnImageGoesInAndComesBackOutPixelForPixel) {
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    QTemporaryDir home;
    const QString window = session.StartProgram(home.path());
    ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";

    const QImage original = Gradient(301, 199);
    const QString pngPath = home.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(original.save(pngPath, "PNG"));
    const std::unique_ptr<QProcess> owner = session.OfferImage(pngPath);
    ASSERT_EQ(owner->state(), QProcess::Running);

    session.Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
    QThread::msleep(300);
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+c")});
    QThread::msleep(300);
    owner->waitForFinished(3000);

    const QByteArray copied =
        session.Run(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")});
    const QImage back = QImage::fromData(copied, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(back.isNull()) << "the Clip was not offered as image/png";
    EXPECT_EQ(back, original);
}
