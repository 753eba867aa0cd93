#pragma once

#include <QtGlobal>

// The memory the Clips' pictures may take before the least recently used leave it: the
// environment variable VISTREL_PIXEL_BUDGET_MB (megabytes) when set to a whole number from 0,
// else a quarter of the machine's physical memory. A value that is no such number is said on
// standard error, with the budget used in its place.
qint64 PixelBudgetBytes();
