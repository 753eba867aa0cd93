/*
 * Checks that the main window's icon equals the application icon, pixel for pixel, at four sizes.
 */
#include <gtest/gtest.h>

#include "forms/DesktopIdentity.h"
#include "support/MainWindowFixture.h"

using MainWindowIcon = MainWindowFixture;

TEST_F(MainWindowIcon, IsTheApplicationIconAtEveryInstalledSize) {
    const QIcon icon = Window().windowIcon();
    ASSERT_FALSE(icon.isNull()) << "the icon resource is not built into the program";
    for (const int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        // QIcon may return a pixmap smaller than asked, so the size is checked too.
        EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size));
        EXPECT_EQ(icon.pixmap(size).toImage(), ApplicationIcon().pixmap(size).toImage());
    }
}
