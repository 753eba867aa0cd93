#pragma once

#include <QImage>

// A Clip's pixels have no transparency, so a picture that has some is taken as it looks on white
// paper: a black logo on a transparent background stays visible, whatever colour its source
// left under the transparent parts. Opaque pixels keep their exact colour.
inline QRgb OverWhite(int red, int green, int blue, int alpha) {
    const auto over = [alpha](int channel) {
        return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    return qRgb(over(red), over(green), over(blue));
}

// The picture as a 32-bit image without transparency (QImage::Format_RGB32), by the rule above.
QImage FlattenOverWhite(QImage image);
