/*
 * Hands out an image's rows as QRgb, straight from the image when its format already matches and
 * otherwise through converted_, which the next conversion replaces.
 */
#include "platform/clipboard/CopyPixels.h"

#include "platform/base/Error.h"

CopyPixels::CopyPixels(QImage image)
    : image_(std::move(image)),
      alpha_(image_.hasAlphaChannel()),
      wanted_(alpha_ ? QImage::Format_ARGB32 : QImage::Format_RGB32) {}

const QRgb* CopyPixels::Row(int y) {
    if (image_.format() == wanted_) {
        return reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    }
    QImage line(image_.constScanLine(y), image_.width(), 1, image_.bytesPerLine(), image_.format());
    // The one-row image borrows the pixels but not the colour table, which indexed formats need to
    // convert.
    line.setColorTable(image_.colorTable());
    converted_ = line.convertToFormat(wanted_);
    // Qt reports a failed allocation with a null image.
    if (converted_.isNull()) {
        throw EPlatformError(QStringLiteral("Not enough memory to encode the image"));
    }
    return reinterpret_cast<const QRgb*>(converted_.constBits());
}
