/*
 * Encodes a small generated picture to PNG at levels 0 and 1, with and without alpha, and compares
 * what readers get back with the source pixel for pixel. Qt's reader judges all four combinations,
 * while the project's own decoder is asked only about the RGB32 ones.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "platform/codecs/PngDecoder.h"
#include "platform/codecs/PngEncoder.h"

namespace {

QImage Pattern(QImage::Format format) {
    QImage image(37, 23, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha runs from 40 to 98, so no pixel of the ARGB32 picture is opaque and a dropped
            // alpha channel shows.
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x ^ y) * 5, 40 + x + y));
        }
    }
    return image;
}

QImage ReadWithQt(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "png").read();
}

}  // namespace

// Other programs read what a copy offers with their own PNG readers: Qt's (libpng) and ours.
TEST(PngEncoder, StoredAndDeflatedFilesReadBackExactlyWithAndWithoutAlpha) {
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", level " << level);
            const QImage image = Pattern(format);
            const QByteArray png = EncodePng(image, level);
            // QImage equality also compares formats, so both sides go to ARGB32 first.
            const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(ReadWithQt(png).convertToFormat(QImage::Format_ARGB32), expected);
            if (format == QImage::Format_RGB32) {
                EXPECT_EQ(DecodePng(png).convertToFormat(QImage::Format_ARGB32), expected);
            }
        }
    }
}
