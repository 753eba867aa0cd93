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
    // xclip stays in the background as the clipboard's owner until another program takes over.
    QProcess owner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.Display());
    owner.setProcessEnvironment(environment);
    owner.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QStringLiteral("image/png"), QStringLiteral("-i"), pngPath});
    ASSERT_TRUE(owner.waitForStarted());
    QThread::msleep(300);

    session.Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
    QThread::msleep(300);
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+c")});
    QThread::msleep(300);
    owner.waitForFinished(3000);

    const QByteArray copied =
        session.Run(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")});
    const QImage back = QImage::fromData(copied, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(back.isNull()) << "the Clip was not offered as image/png";
    EXPECT_EQ(back, original);
}
