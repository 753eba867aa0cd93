#pragma once

#include <QLoggingCategory>
#include <cstddef>

// What the clipboard's transfers tell on standard error: which way the program serves them when
// it falls back (always), and each Wayland data source it serves itself (with the rule
// `vistrel.clipboard.info=true` in QT_LOGGING_RULES, which the end-to-end tests set).
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)

// Says once, for the whole program, that readers of its copies are being refused: more wait for
// a place than `waiting`, behind `atOnce` served at once.
void WarnCopyReadersRefused(std::size_t atOnce, std::size_t waiting);
