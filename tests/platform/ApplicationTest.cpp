/*
 * Drives exceptions and plain messages into the single TApplication and checks the message box
 * that results. Each test installs its own ScriptedDialogs first, since that object records the
 * boxes in place of real ones and must be in position before the click or call. Errors are thrown
 * from clicked handlers, so they pass through Qt's event delivery before they become a message.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <new>

#include "platform/Application.h"
#include "platform/Error.h"
#include "support/ScriptedDialogs.h"

TEST(Application, ErrorInsideAnEventShowsTheErrorBoxAndGoesOn) {
    ScriptedDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    QPushButton button(QStringLiteral("Fail"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        // The text has no full stop at its end, while the box is expected to show one after the
        // closing quote.
        throw EPlatformError(QStringLiteral("Cannot open file \"a.bmp\""));
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click reaches the handler only if the first exception left event delivery
    // working.
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const Dialogs::Message& box = dialogs.messages.front();
    EXPECT_EQ(box.text, QStringLiteral("Cannot open file \"a.bmp\"."));
    EXPECT_EQ(box.caption, QStringLiteral("Vistrel"));
    EXPECT_EQ(box.buttons, Dialogs::Buttons::OK);
    EXPECT_EQ(box.icon, Dialogs::Icon::Error);
}

TEST(Application, AFailedAllocationInsideAnEventShowsTheErrorBox) {
    ScriptedDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    QPushButton button(QStringLiteral("Allocate"));
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::bad_alloc(); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // Stops the test here on a wrong count, because indexing an empty list below would be
    // undefined.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Out of memory."));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
}

TEST(Application, MessageEndingInAFullStopGetsNoSecondOne) {
    ScriptedDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    TApplication::Instance()->ShowException(QStringLiteral("Disk full."));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Disk full."));
}
