#pragma once

#include <QString>

// The program says on its standard error, when started with
// QT_LOGGING_RULES=vistrel.clipboard.info=true, how it serves its own Wayland copies and drags:
// "serving Wayland data source" each time it serves one, and "falling back to Qt's clipboard"
// whenever its own serving is not in effect (then Qt's clipboard serves, which gives up on slow
// readers).

// What the log says went wrong with the program's serving of at least `servings` copies or
// drags, naming the cause and quoting the log; empty when nothing did.
QString ServingFault(const QString& log, int servings);
