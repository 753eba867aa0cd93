#include "platform/desktop/FileFilters.h"

QStringList ToQtNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt splits a filter's patterns on blanks only and takes the last parentheses as them,
        // so a description such as "All (*.jpg;*.bmp)" would otherwise match nothing.
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}
