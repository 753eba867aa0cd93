/*
 * Checks that exceptions thrown while Qt delivers an event end up as error boxes and do not end
 * the program. Each test installs a ScriptedDialogs as the application's dialogs, so the boxes are
 * recorded in its messages list and can be inspected afterwards. Most throw from a button's
 * clicked handler, which is reached by a simulated mouse click; the last calls ShowException
 * directly.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/base/Error.h"
#include "platform/desktop/Application.h"
#include "support/ScriptedDialogs.h"

TEST(Application, ErrorInsideAnEventShowsTheErrorBoxAndGoesOn) {
    ScriptedDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    QPushButton button(QStringLiteral("Fail"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        // The text has no full stop at its end; the box is expected to show it with one added.
        throw EPlatformError(QStringLiteral("Cannot open file \"a.bmp\""));
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click shows that the button still delivers events after the first exception.
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    // The size is asserted, not just expected, because front() on an empty list is undefined.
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
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Out of memory."));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
}

// Whatever is thrown, the error box appears and the program goes on with its Clips.
TEST(Application, AnExceptionOfAnyOtherTypeShowsAPlainMessageInTheErrorBox) {
    ScriptedDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    // One exception from the standard library with a system code, one with an internal text that
    // must not reach the user, and one thrown value that is no std::exception at all.
    const std::vector<std::function<void()>> throwers{
        [] {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        },
        [] { throw std::runtime_error("vector::_M_range_check"); },
        [] { throw 42; },
    };
    QPushButton button(QStringLiteral("Fail"));
    std::size_t next = 0;
    // The index moves on before the chosen function throws, so the next click reaches the next
    // function.
    QObject::connect(&button, &QPushButton::clicked, [&] { throwers.at(next++)(); });
    button.show();
    for (std::size_t i = 0; i < throwers.size(); ++i) {
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.messages.size(), throwers.size());
    for (const Dialogs::Message& box : dialogs.messages) {
        EXPECT_EQ(box.text, QStringLiteral("An unexpected error stopped this command."));
        EXPECT_EQ(box.icon, Dialogs::Icon::Error);
    }
}

TEST(Application, MessageEndingInAFullStopGetsNoSecondOne) {
    ScriptedDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    TApplication::Instance()->ShowException(QStringLiteral("Disk full."));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Disk full."));
}
