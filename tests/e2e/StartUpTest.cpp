#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ScreenChecks.h"
#include "XvfbSession.h"

TEST(StartUp, WindowShowsEighteenEmptyClipsOnTheGridPitch) {
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    QTemporaryDir home;
    const QString window = session.StartProgram(home.path());
    ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";

    const QImage shot = session.Screenshot();
    ASSERT_FALSE(shot.isNull());
    const QPoint first = FirstBlackRun(shot, 139);
    ASSERT_NE(first, QPoint(-1, -1)) << "no empty Clip on screen";
    for (int index = 0; index < 18; ++index) {
        const QPoint corner = first + QPoint(184 * (index % 6), 184 * (index / 6));
        SCOPED_TRACE(index);
        EXPECT_TRUE(IsBlackSquare(shot, corner, 139));
        // The square ends at its edge: the grid shows between neighbours.
        EXPECT_NE(shot.pixel(corner.x() + 139, corner.y()), qRgb(0, 0, 0));
        EXPECT_NE(shot.pixel(corner.x(), corner.y() + 139), qRgb(0, 0, 0));
    }
    // Below the control panel of 129 pixels, the first Clip sits 19 and 22 pixels into the grid.
    const QPoint windowAt = session.WindowPosition(window);
    EXPECT_EQ(first.x() - windowAt.x(), 19);
}
