#pragma once

#include <QtGlobal>

// The memory the Clips' pictures may take before the least recently used leave it: the
// environment variable VISTREL_PIXEL_BUDGET_MB (megabytes) when set to a number, else a quarter
// of the machine's physical memory.
qint64 PixelBudgetBytes();
