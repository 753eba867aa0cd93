#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include "platform/Error.h"
#include "platform/PngDecoder.h"

namespace {

// Every pixel differs from its neighbours and the alpha varies, so a channel out of place shows.
QImage Pattern(QImage::Format format) {
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256, 40 + x * 5));
        }
    }
    return image.convertToFormat(format);
}

QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(image));
    return bytes;
}

struct PngCase {
    const char* name;
    QImage::Format format;
};

class PngKinds : public ::testing::TestWithParam<PngCase> {};

// Qt's own reader is the yardstick: the pasted picture must not change with the decoder.
TEST_P(PngKinds, DecodeToThePixelsQtReads) {
    const QByteArray png = PngOf(Pattern(GetParam().format));
    const QImage expected = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage decoded = DecodePng(png);
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded, expected);
}

INSTANTIATE_TEST_SUITE_P(Png, PngKinds,
                         ::testing::Values(PngCase{"rgb", QImage::Format_RGB32},
                                           PngCase{"rgba", QImage::Format_ARGB32},
                                           PngCase{"gray", QImage::Format_Grayscale8},
                                           PngCase{"gray16", QImage::Format_Grayscale16},
                                           PngCase{"rgba64", QImage::Format_RGBA64},
                                           PngCase{"palette", QImage::Format_Indexed8},
                                           PngCase{"mono", QImage::Format_Mono}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(PngDecoder, RefusesDamagedTruncatedAndOversizedFiles) {
    const QByteArray png = PngOf(Pattern(QImage::Format_RGB32));
    QByteArray damaged = png;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("not a png"), png.left(png.size() / 2), damaged}) {
        EXPECT_THROW(DecodePng(bad), EPlatformError);
    }
    // A limit below the picture's size refuses it before any pixels are allocated.
    EXPECT_THROW(DecodePng(png, 37 * 23 - 1), EPlatformError);
}
