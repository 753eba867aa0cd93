#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iostream>

#include "ClipOwners.h"
#include "XvfbSession.h"

namespace {

// What the flooding owner said when its flood ended, or "" when it did not end in time; what
// it says of each question meanwhile ("asked", "answered") is passed over.
QString FloodReport(QProcess& owner, int timeoutMs) {
    QByteArray said;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && owner.state() == QProcess::Running) {
        owner.waitForReadyRead(100);
        said += owner.readAllStandardOutput();
        for (const QByteArray& line : said.split('\n')) {
            if (line.startsWith("flooded ")) {
                return QString::fromLatin1(line).trimmed();
            }
        }
    }
    return {};
}

}  // namespace

// An owner that takes and gives up the clipboard a thousand times a second: the program asks
// only about the latest owners, a few times a second, and its menu still opens meanwhile.
TEST(OwnerFlood, TheProgramAsksAboutTheLatestOwnerAtABoundedRateAndItsMenuOpens) {
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    QTemporaryDir home;
    const QString window = session.StartProgram(home.path());
    ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";
    session.Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});

    const auto owner = StartClipOwner(session, {QStringLiteral("--bytes"), QStringLiteral("100"),
                                                QStringLiteral("--flood"), QStringLiteral("3000")});
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+e")});
    EXPECT_FALSE(session.WaitForWindow(QStringLiteral(".*"), 5000, window).isEmpty())
        << "the Edit menu did not open during the flood";
    session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});

    const QString report = FloodReport(*owner, 120000);
    std::cout << report.toStdString() << "\n";
    const QRegularExpressionMatch figures =
        QRegularExpression(QStringLiteral("^flooded 3000 in (\\d+) ms, asked (\\d+) times$"))
            .match(report);
    ASSERT_TRUE(figures.hasMatch()) << "the owner said: " << report.toStdString();
    // The program keeps to ten questions a second, besides the menu's; twice that leaves room
    // for its timer's slack and still tells a question for every change by far.
    const int allowed = figures.captured(1).toInt() / 50 + 3;
    EXPECT_LE(figures.captured(2).toInt(), allowed);
    EXPECT_GE(figures.captured(2).toInt(), 1) << "the program never asked about the owner";
}
