#include "platform/clipboard/TransferLimits.h"

#include <cmath>

namespace {

// Megabytes to two decimals at most, so a ceiling that is not a whole number of them is still
// named as it is.
QString SizeInWords(qint64 bytes) {
    constexpr qint64 kMegabyte = 1024 * 1024;
    if (bytes < kMegabyte) {
        return QStringLiteral("%1 bytes").arg(bytes);
    }
    const double megabytes = std::round(double(bytes) * 100 / kMegabyte) / 100;
    return QStringLiteral("%1 MB").arg(QString::number(megabytes, 'g', 12));
}

}  // namespace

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
    return QStringLiteral("The clipboard's image is too large to paste (over %1)")
        .arg(SizeInWords(maxBytes));
}

QString Cancelled() {
    return QStringLiteral("The paste was cancelled");
}

}  // namespace TransferMessages
