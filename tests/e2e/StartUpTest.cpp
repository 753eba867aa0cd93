#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ScreenChecks.h"
#include "XvfbSession.h"

TEST(StartUp, WindowShowsEighteenEmptyClipsOnTheGridPitch) {
    // Made first, removed last: the session ends the program writing in it before.
    QTemporaryDir home;
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    const QString window = session.StartProgram(home.path());
    ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";

    const QImage shot = session.ScreenWhere(ShowsTheEmptyGrid);
    ASSERT_FALSE(shot.isNull());
    QPoint first;
    ASSERT_TRUE(ShowsEmptyGrid(shot, &first))
        << "no 18 empty Clips of 139 pixels on the 184 pitch on screen";
    // Below the control panel of 129 pixels, the first Clip sits 19 and 22 pixels into the grid.
    const QPoint windowAt = session.WindowPosition(window);
    EXPECT_EQ(first.x() - windowAt.x(), 19);
}
