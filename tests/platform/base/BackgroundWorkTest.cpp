/*
 * Checks that RunInBackground keeps the caller's event loop turning while the work runs, yet holds
 * user input back from the widgets. Escape is the exception: it raises the cancel signal that the
 * work is given. An exception thrown by the work is expected to come out of the RunInBackground
 * call itself.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/base/BackgroundWork.h"
#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"

TEST(BackgroundWork, HoldsOffInputWhileTimersAndPaintingGoOnAndEscapeCancels) {
    QPushButton button(QStringLiteral("Clear All Clips"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Timers run only in the work's event loop here: the timer's first tick comes while the work
    // runs, and clicks and presses Escape then.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks, &button] {
        // Only the first tick sends input; later ticks find the count past one and do nothing.
        if (++ticks == 1) {
            QTest::mouseClick(&button, Qt::LeftButton);
            QTest::keyClick(&button, Qt::Key_Escape);
        }
    });
    timer.start(10);

    bool cancelled = false;
    RunInBackground([&cancelled](const TCancelSignal& cancel) {
        // The work sleeps on the signal's descriptor until Escape raises it. The limit of ten
        // seconds makes a lost Escape fail the test instead of hanging it.
        pollfd escape{cancel.Descriptor(), POLLIN, 0};
        poll(&escape, 1, 10000);
        cancelled = cancel.Raised();
    });

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "input is not taken again after the work";
}

TEST(BackgroundWork, TheWorksErrorComesOutInTheCallersThread) {
    EXPECT_THROW(RunInBackground([](const TCancelSignal&) {
                     throw EPlatformError(QStringLiteral("The paste was cancelled"));
                 }),
                 EPlatformError);
}
