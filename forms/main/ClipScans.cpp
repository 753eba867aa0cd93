/*
 * Linear scans over a span of flags: both searches share one template and differ only in the
 * predicate, so zero and negative flags alike count as empty.
 */
#include "forms/main/ClipScans.h"

#include <algorithm>

namespace {

template <typename Predicate>
int FirstIndexWhere(std::span<const int> flags, Predicate matches) {
    const auto found = std::find_if(flags.begin(), flags.end(), matches);
    return found == flags.end() ? -1 : static_cast<int>(found - flags.begin());
}

}  // namespace

int FirstEmpty(std::span<const int> flags) {
    return FirstIndexWhere(flags, [](int flag) { return flag <= 0; });
}

int FirstOccupied(std::span<const int> flags) {
    return FirstIndexWhere(flags, [](int flag) { return flag > 0; });
}
