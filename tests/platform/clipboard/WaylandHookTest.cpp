#include <gtest/gtest.h>

#include "platform/clipboard/WaylandHook.h"

namespace {

int NotExported(wl_proxy*, void (**)(void), void*) {
    return 0;
}

}  // namespace

// The test program, like any but the executable, reaches libwayland's definition: the hook is
// not in effect, and the check says why, rather than the program freezing later behind a reader.
TEST(WaylandHook, IsInEffectOnlyWhereTheProgramsOwnDefinitionIsTheOneCallsReach) {
    EXPECT_TRUE(WaylandHookFault().contains(QStringLiteral("does not define")));
    RegisterWaylandHook(&NotExported);
    EXPECT_TRUE(WaylandHookFault().contains(QStringLiteral("not the one in effect")));
    RegisterWaylandHook(nullptr);
}
