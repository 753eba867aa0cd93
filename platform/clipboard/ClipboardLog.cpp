/*
 * Defines the clipboard's logging category, quiet below warnings by default, and a warning whose
 * atomic flag lets just the first caller print.
 */
#include "platform/clipboard/ClipboardLog.h"

#include <atomic>

Q_LOGGING_CATEGORY(lcClipboard, "vistrel.clipboard", QtWarningMsg)

void WarnCopyReadersRefused(std::size_t atOnce, std::size_t waiting) {
    static std::atomic<bool> told = false;
    if (!told.exchange(true)) {
        qCWarning(lcClipboard) << "refusing readers of a copy:" << waiting
                               << "already wait for one of" << atOnce << "places";
    }
}
