#include "clips/PixelBudgetSize.h"

#include <unistd.h>

#include <QString>

namespace {
constexpr qint64 kMegabyte = qint64(1) << 20;
}  // namespace

qint64 PixelBudgetBytes() {
    bool isNumber = false;
    const qint64 megabytes = qEnvironmentVariable("VISTREL_PIXEL_BUDGET_MB").toLongLong(&isNumber);
    if (isNumber && megabytes >= 0) {
        return megabytes * kMegabyte;
    }
    return qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) / 4;
}
