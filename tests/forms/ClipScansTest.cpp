/*
 * Runs the two scans over a table of flag vectors and checks that each returns the lowest matching
 * index, or -1 when nothing matches, as with an empty vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "forms/main/ClipScans.h"

namespace {

struct ScanCase {
    std::vector<int> flags;
    int firstEmpty;
    int firstOccupied;
};

class ClipScans : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ClipScans, FindTheLowestMatchingIndexOrMinusOne) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(FirstEmpty(c.flags), c.firstEmpty);
    EXPECT_EQ(FirstOccupied(c.flags), c.firstOccupied);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipScans,
    ::testing::Values(ScanCase{{}, -1, -1}, ScanCase{{0, 0, 0}, 0, -1}, ScanCase{{1, 1, 1}, -1, 0},
                      ScanCase{{1, 1, 0, 1, 0}, 2, 0}, ScanCase{{0, 0, 1, 0}, 0, 2},
                      // Anything up to 0 counts as empty, anything above as occupied.
                      ScanCase{{2, -1, 0}, 1, 0}, ScanCase{{-3, 5}, 0, 1}));

}  // namespace
