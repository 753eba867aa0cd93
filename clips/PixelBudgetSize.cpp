/*
 * Turns the environment setting into bytes, and falls back to a share of physical memory when it
 * is unset, empty or rejected.
 */
#include "clips/PixelBudgetSize.h"

#include <unistd.h>

#include <QString>
#include <cstdio>
#include <limits>

namespace {

constexpr qint64 kMegabyte = qint64(1) << 20;
// The largest count whose product with kMegabyte still fits in a qint64: 8796093022207.
constexpr qint64 kMostMegabytes = std::numeric_limits<qint64>::max() / kMegabyte;

qint64 QuarterOfTheMemory() {
    return qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) / 4;
}

}  // namespace

qint64 PixelBudgetBytes() {
    const QByteArray value = qgetenv("VISTREL_PIXEL_BUDGET_MB");
    if (value.isEmpty()) {
        return QuarterOfTheMemory();
    }
    bool isNumber = false;
    const qint64 megabytes = value.toLongLong(&isNumber);
    // Zero passes and gives a budget of 0 bytes; the upper bound keeps the multiplication below
    // from overflowing.
    if (isNumber && megabytes >= 0 && megabytes <= kMostMegabytes) {
        return megabytes * kMegabyte;
    }
    // A mistyped budget would otherwise pass unnoticed until the memory runs short.
    const qint64 used = QuarterOfTheMemory();
    std::fprintf(stderr,
                 "vistrel: VISTREL_PIXEL_BUDGET_MB=%s is not a whole number of megabytes from 0 "
                 "to %lld; the pixel budget is a quarter of the memory, %lld MB\n",
                 value.constData(), static_cast<long long>(kMostMegabytes),
                 static_cast<long long>(used / kMegabyte));
    return used;
}
