/*
 * Checks DecodePng against pixels worked out apart from it, with transparency laid on white. Some
 * inputs are written by Qt from a test pattern; others are assembled chunk by chunk so that the
 * row filters are known and not left to an encoder. OnWhite supplies the expected blend for both
 * kinds. Further tests pin exact blended values and the refusal of bad or too large input.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <cmath>

#include "platform/Error.h"
#include "platform/PngDecoder.h"

namespace {

// Every pixel differs from its neighbours and the alpha varies, so a channel out of place shows.
QImage Pattern(QImage::Format format) {
    // At 37 pixels an RGB row is 111 bytes, not a multiple of four, so confusing row length with
    // padded stride shows up.
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha runs from 40 to 220, so no pixel is fully opaque or fully transparent and each
            // one needs real blending.
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256, 40 + x * 5));
        }
    }
    return image.convertToFormat(format);
}

// What the picture looks like on white, computed apart from the decoder.
QImage OnWhite(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QImage expected(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const double alpha = qAlpha(pixel) / 255.0;
            const auto over = [alpha](int channel) {
                // Rounds to nearest: black at alpha 128 gives 255 * (1 - 128/255) = 127.
                return static_cast<int>(std::lround(channel * alpha + 255 * (1 - alpha)));
            };
            expected.setPixel(x, y,
                              qRgb(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel))));
        }
    }
    return expected;
}

// The buffer writes straight into the byte array, which therefore holds the whole file once the
// writer is done.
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

// Qt's own reader is the yardstick, the picture laid on white: the pasted picture must not
// change with the decoder.
TEST_P(PngKinds, DecodeToThePixelsQtReadsOnWhite) {
    const QByteArray png = PngOf(Pattern(GetParam().format));
    // Pictures without an alpha channel read back with alpha 255, which OnWhite leaves unchanged,
    // so one expectation serves every format.
    const QImage expected = OnWhite(QImage::fromData(png, "PNG"));
    const QImage decoded = DecodePng(png);
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded, expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Png, PngKinds,
                         ::testing::Values(PngCase{"rgb", QImage::Format_RGB32},
                                           PngCase{"rgba", QImage::Format_ARGB32},
                                           PngCase{"gray", QImage::Format_Grayscale8},
                                           PngCase{"gray16", QImage::Format_Grayscale16},
                                           PngCase{"rgba64", QImage::Format_RGBA64},
                                           PngCase{"palette", QImage::Format_Indexed8},
                                           PngCase{"mono", QImage::Format_Mono}),
                         [](const auto& info) { return std::string(info.param.name); });

// The CRC that PNG chunks carry, taken bit by bit from the low end. Subtracting the low bit from
// zero gives a mask of all ones or all zeros, so the polynomial is applied only when that bit was
// set.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Puts the high byte first whatever the machine's own order: 37 becomes 00 00 00 25 in hex.
QByteArray BigEndian(quint32 value) {
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// The length counts the data alone, while the CRC covers the type and the data.
QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
    return BigEndian(quint32(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// The value a PNG filter expects from the neighbouring bytes. Working in int keeps left + up, at
// most 510, from wrapping before it is halved. Filter 4 takes the neighbour nearest to left + up -
// upLeft, ties going to left, then up: for 10, 20 and 12 the estimate is 18, the distances are 8,
// 2 and 6, and up is chosen.
int Predictor(int filter, int left, int up, int upLeft) {
    switch (filter) {
        case 1:
            return left;
        case 2:
            return up;
        case 3:
            return (left + up) / 2;
        case 4: {
            const int p = left + up - upLeft;
            const int a = std::abs(p - left), b = std::abs(p - up), c = std::abs(p - upLeft);
            return a <= b && a <= c ? left : (b <= c ? up : upLeft);
        }
        default:
            return 0;
    }
}

// An 8-bit RGB or RGBA file whose row y is stored with filter y % 5, so every filter is used.
QByteArray PngWithEveryFilter(const QImage& image, bool alpha) {
    const int bpp = alpha ? 4 : 3;
    const QImage rows =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // Counts pixel bytes only, because QImage pads its scan lines to four bytes and the padding
    // must not enter the file.
    const int length = rows.width() * bpp;
    QByteArray filtered;
    for (int y = 0; y < rows.height(); ++y) {
        const uchar* row = rows.constScanLine(y);
        const uchar* up = y > 0 ? rows.constScanLine(y - 1) : nullptr;
        // Each stored row starts with its filter number.
        filtered += char(y % 5);
        for (int i = 0; i < length; ++i) {
            // Neighbours outside the picture count as zero, and left means the same channel of the
            // previous pixel, bpp bytes back.
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int above = up ? up[i] : 0;
            const int aboveLeft = up && i >= bpp ? up[i - bpp] : 0;
            // Only the low eight bits are kept: 5 with a prediction of 250 gives -245, stored as
            // 11, and the decoder's 11 + 250 = 261 wraps back to 5.
            filtered += char(row[i] - Predictor(y % 5, left, above, aboveLeft));
        }
    }
    // After the size come bit depth 8, colour type 6 (RGBA) or 2 (RGB), and zeros for compression,
    // filter method and no interlacing.
    const QByteArray header = BigEndian(rows.width()) + BigEndian(rows.height()) +
                              QByteArray::fromHex(alpha ? "0806000000" : "0802000000");
    // qCompress puts a four-byte length before the zlib stream; IDAT must hold the stream alone.
    return QByteArray::fromHex("89504E470D0A1A0A") + Chunk("IHDR", header) +
           Chunk("IDAT", qCompress(filtered).mid(4)) + Chunk("IEND", {});
}

}  // namespace

TEST(PngDecoder, UndoesEveryRowFilterForRgbAndRgba) {
    const QImage original = Pattern(QImage::Format_ARGB32);
    for (const bool alpha : {false, true}) {
        const QByteArray png = PngWithEveryFilter(original, alpha);
        // The RGB file never stored the alpha, so its colours are expected as they are and not
        // blended.
        const QImage expected =
            alpha ? OnWhite(original) : original.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(DecodePng(png), expected) << alpha;
    }
}

TEST(PngDecoder, TransparentPartsShowWhiteAndOpaquePixelsStayExact) {
    // A black logo with a soft edge on a transparent background whose hidden colour is red.
    const QRgb pixels[] = {qRgba(255, 0, 0, 0), qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 128),
                           qRgba(12, 34, 56, 255)};
    // The hidden red must vanish completely, and half-transparent black comes to 127.
    const QRgb onWhite[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(127, 127, 127),
                            qRgb(12, 34, 56)};
    QImage logo(4, 1, QImage::Format_Indexed8);
    logo.setColorTable(QList<QRgb>(std::begin(pixels), std::end(pixels)));
    for (int x = 0; x < 4; ++x) {
        logo.setPixel(x, 0, x);
    }
    // 8-bit RGBA takes the fast decoder; 16-bit and palettes the general one.
    for (const QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_RGBA64, QImage::Format_Indexed8}) {
        const QImage decoded = DecodePng(PngOf(logo.convertToFormat(format)));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(decoded.pixel(x, 0), onWhite[x]) << "format " << format << ", pixel " << x;
        }
    }
}

// The last check sets the limit to 37 * 23 - 1 = 850 pixels, one below the picture's 851, so an
// otherwise good file is refused by its size alone.
TEST(PngDecoder, RefusesDamagedTruncatedAndOversizedFiles) {
    const QByteArray png = PngOf(Pattern(QImage::Format_RGB32));
    QByteArray damaged = png;
    // XOR with a nonzero value is sure to change the byte, whatever the encoder put there.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("not a png"), png.left(png.size() / 2), damaged}) {
        EXPECT_THROW(DecodePng(bad), EPlatformError);
    }
    // A limit below the picture's size refuses it before any pixels are allocated.
    EXPECT_THROW(DecodePng(png, 37 * 23 - 1), EPlatformError);
}
