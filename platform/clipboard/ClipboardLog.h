#pragma once

#include <QLoggingCategory>

// What the clipboard's transfers tell on standard error: which way the program serves them when
// it falls back (always), and each Wayland data source it serves itself (with the rule
// `vistrel.clipboard.info=true` in QT_LOGGING_RULES, which the end-to-end tests set).
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)
