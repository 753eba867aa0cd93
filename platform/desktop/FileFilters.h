#pragma once

#include <QString>
#include <QStringList>

// A dialog filter written "Description|patterns|Description|patterns", patterns separated by
// ";", as Qt's file dialog wants it: one entry a filter, each "Description (patterns)" with
// the patterns separated by blanks. The dialog shows these with QFileDialog::HideNameFilterDetails,
// so the user reads each description exactly as it was written.
QStringList ToQtNameFilters(const QString& filter);
