/*
 * Removes transparency by blending each pixel that is not opaque over white, in place, row by row.
 */
#include "platform/image/Transparency.h"

QImage FlattenOverWhite(QImage image) {
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB32);
        return image;
    }
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            if (qAlpha(pixel) != 255) {
                row[x] = OverWhite(qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel));
            }
        }
    }
    // Every pixel now has alpha 255, so relabelling the format is enough and no pixel needs
    // converting.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}
