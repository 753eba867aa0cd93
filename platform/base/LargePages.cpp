/*
 * Advises the kernel on the whole 2 MB pages inside a block.
 */
#include "platform/base/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
}  // namespace

void PreferLargePages(void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up, end rounds down: 1 MB to 7 MB becomes 2 MB to 6 MB.
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
    if (first < end) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}
