/*
 * Checks where a window of a given outer size is placed to be centred on a desktop rectangle,
 * including desktops whose origin is negative and windows larger than the desktop.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/desktop/DesktopCenter.h"

namespace {

struct CenterCase {
    const char* name;
    QRect desktop;
    QSize outerSize;
    QPoint expected;
};

void PrintTo(const CenterCase& c, std::ostream* out) {
    *out << c.name;
}

class DesktopCenterCases : public ::testing::TestWithParam<CenterCase> {};

TEST_P(DesktopCenterCases, CentresAndKeepsTheTopLeftOnTheDesktop) {
    const CenterCase& c = GetParam();
    EXPECT_EQ(DesktopCenter(c.desktop, c.outerSize), c.expected);
}

// The desktop and the window are halved separately: 1920 / 2 - 369 / 2 = 960 - 184 = 776, where
// halving the difference would give 775. An oversized window would start at 150 - 184 = -34 and is
// held at the desktop's left edge.
INSTANTIATE_TEST_SUITE_P(
    DesktopCenter, DesktopCenterCases,
    ::testing::Values(
        CenterCase{"OneMonitor", {0, 0, 1920, 1080}, {369, 268}, {776, 406}},
        CenterCase{"OddSizesTruncate", {0, 0, 1921, 1081}, {511, 451}, {705, 315}},
        // A second monitor left of the primary one gives the desktop a negative origin.
        CenterCase{"TwoMonitors", {-1280, 0, 3200, 1080}, {369, 268}, {136, 406}},
        CenterCase{"LargerThanTheDesktop", {0, 0, 300, 200}, {369, 268}, {0, 0}},
        CenterCase{"LargerThanADesktopLeftOfZero", {-100, -50, 200, 100}, {369, 268}, {-100, -50}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
