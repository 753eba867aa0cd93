#include "platform/clipboard/TransferLimits.h"

namespace TransferMessages {

QString NoAnswer(int limitMs) {
    return QStringLiteral("The program offering the image did not deliver it within %1 s")
        .arg(limitMs / 1000.0);
}

QString Stalled(int limitMs) {
    return QStringLiteral(
               "The program offering the image stopped sending it: nothing came for %1 s")
        .arg(limitMs / 1000.0);
}

QString Refused() {
    return QStringLiteral("The program offering the image refused to deliver it");
}

QString OwnerGone() {
    return QStringLiteral(
        "The program offering the image closed or replaced it before delivering it");
}

QString TooLarge(qint64 maxBytes) {
    return QStringLiteral("The clipboard's image is too large to paste (over %1 MB)")
        .arg(maxBytes / (1024 * 1024));
}

QString Cancelled() {
    return QStringLiteral("The paste was cancelled");
}

}  // namespace TransferMessages
