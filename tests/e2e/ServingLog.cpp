/*
 * Turns the program's log into a verdict by searching it for two fixed phrases: the fallback
 * phrase decides first, whatever the count, and only then are the servings counted.
 */
#include "ServingLog.h"

namespace {
constexpr int kQuotedChars = 4000;
}

QString ServingFault(const QString& log, int servings) {
    const QString quoted = QStringLiteral("; its standard error ends:\n") + log.right(kQuotedChars);
    if (log.contains(QStringLiteral("falling back to Qt's clipboard"))) {
        return QStringLiteral(
                   "the program fell back to Qt's clipboard instead of serving Wayland "
                   "copies and drags itself") +
               quoted;
    }
    const auto served = log.count(QStringLiteral("serving Wayland data source"));
    // More servings than asked for pass: with 2 asked, 1 is a fault and 3 is not.
    if (served < servings) {
        return QStringLiteral(
                   "the program said it served a Wayland copy or drag %1 times, not "
                   "the %2 times it was asked to")
                   .arg(served)
                   .arg(servings) +
               quoted;
    }
    return {};
}
