#include "platform/clipboard/ClipboardLog.h"

Q_LOGGING_CATEGORY(lcClipboard, "vistrel.clipboard", QtWarningMsg)
