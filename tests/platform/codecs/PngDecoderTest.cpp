#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <cmath>

#include "platform/base/Error.h"
#include "platform/codecs/PngChunks.h"
#include "platform/codecs/PngDecoder.h"
#include "support/PngBuilder.h"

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

// What the picture looks like on white, computed apart from the decoder.
QImage OnWhite(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QImage expected(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const double alpha = qAlpha(pixel) / 255.0;
            const auto over = [alpha](int channel) {
                return static_cast<int>(std::lround(channel * alpha + 255 * (1 - alpha)));
            };
            expected.setPixel(x, y,
                              qRgb(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel))));
        }
    }
    return expected;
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

// Qt's own reader is the yardstick, the picture laid on white: the pasted picture must not
// change with the decoder.
TEST_P(PngKinds, DecodeToThePixelsQtReadsOnWhite) {
    const QByteArray png = PngOf(Pattern(GetParam().format));
    const QImage expected = OnWhite(QImage::fromData(png, "PNG"));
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
    const int length = rows.width() * bpp;
    QByteArray filtered;
    for (int y = 0; y < rows.height(); ++y) {
        const uchar* row = rows.constScanLine(y);
        const uchar* up = y > 0 ? rows.constScanLine(y - 1) : nullptr;
        filtered += char(y % 5);
        for (int i = 0; i < length; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int above = up ? up[i] : 0;
            const int aboveLeft = up && i >= bpp ? up[i - bpp] : 0;
            filtered += char(row[i] - Predictor(y % 5, left, above, aboveLeft));
        }
    }
    const QByteArray header = BigEndian(rows.width()) + BigEndian(rows.height()) +
                              QByteArray::fromHex(alpha ? "0806000000" : "0802000000");
    return QByteArray::fromHex("89504E470D0A1A0A") + Chunk("IHDR", header) +
           Chunk("IDAT", qCompress(filtered).mid(4)) + Chunk("IEND", {});
}

}  // namespace

TEST(PngDecoder, UndoesEveryRowFilterForRgbAndRgba) {
    const QImage original = Pattern(QImage::Format_ARGB32);
    for (const bool alpha : {false, true}) {
        const QByteArray png = PngWithEveryFilter(original, alpha);
        const QImage expected =
            alpha ? OnWhite(original) : original.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(DecodePng(png), expected) << alpha;
    }
}

TEST(PngDecoder, TransparentPartsShowWhiteAndOpaquePixelsStayExact) {
    // A black logo with a soft edge on a transparent background whose hidden colour is red.
    const QRgb pixels[] = {qRgba(255, 0, 0, 0), qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 128),
                           qRgba(12, 34, 56, 255)};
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

namespace {

QString MessageOf(const QByteArray& png) {
    try {
        DecodePng(png);
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return QString();
}

// The own decoder takes 8-bit RGB; libspng takes grey. Both must follow one policy.
struct PathCase {
    const char* name;
    QByteArray header;
    qsizetype rawBytes;  // a 2 x 2 picture's filtered rows
};

const PathCase kPaths[] = {{"own", PngHeader(2, 2, "0802"), 2 * (1 + 6)},
                           {"libspng", PngHeader(2, 2, "0800"), 2 * (1 + 2)}};

QByteArray WithBadCrc(QByteArray chunk) {
    chunk[chunk.size() - 1] = static_cast<char>(chunk[chunk.size() - 1] ^ 1);
    return chunk;
}

// A zlib stream that cannot be inflated: a decoder that inflates the chunk fails on it, so
// a file decoding without an error shows the chunk was skipped unread.
const QByteArray kBadStream = QByteArray::fromHex("789C") + QByteArray(64, '\xFF');

}  // namespace

TEST(PngDecoder, BothDecodersFollowOneDamagePolicy) {
    for (const PathCase& path : kPaths) {
        SCOPED_TRACE(path.name);
        const QByteArray good = PngOfZeros(path.header, path.rawBytes);
        EXPECT_EQ(DecodePng(good),
                  QImage::fromData(good, "PNG").convertToFormat(QImage::Format_RGB32));

        // Critical chunks: unknown or failing their CRC, the pixels cannot be trusted.
        EXPECT_EQ(MessageOf(PngOfZeros(path.header, path.rawBytes, Chunk("ABCD", "x"))),
                  "Damaged PNG data (unknown critical chunk ABCD)");
        QByteArray badPixels = good;
        const qsizetype idatCrcEnd = good.size() - 12 - 1;  // IEND is the last 12 bytes
        badPixels[idatCrcEnd] = static_cast<char>(good[idatCrcEnd] ^ 1);
        EXPECT_EQ(MessageOf(badPixels), "Damaged PNG data (CRC error in IDAT)");
        EXPECT_EQ(MessageOf(good.left(good.size() - 1)), "Damaged PNG data (truncated)");

        // Side chunks, unknown, damaged or compressed, change nothing.
        for (const QByteArray& side :
             {Chunk("abCd", "anything"), WithBadCrc(Chunk("tEXt", "Title\0x")),
              Chunk("zTXt", QByteArray("Comment\0\0", 9) + kBadStream),
              Chunk("iCCP", QByteArray("icc\0\0", 5) + kBadStream),
              Chunk("iTXt", QByteArray("Text\0\1\0\0\0", 9) + kBadStream)}) {
            EXPECT_EQ(DecodePng(PngOfZeros(path.header, path.rawBytes, side)), DecodePng(good))
                << side.mid(4, 4).toStdString();
        }
    }
}

// libspng inflates compressed text and profiles whole, however large they claim to be, and takes
// no error in them for damage: it must never be given them.
TEST(PngDecoder, OnlyTheChunksThatMakeThePixelsReachADecoder) {
    const QByteArray pixelChunks = Chunk("PLTE", QByteArray(6, '\0')) + Chunk("tRNS", "\x80");
    const QByteArray side = pixelChunks +
                            Chunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress("text").mid(4)) +
                            Chunk("iCCP", QByteArray("icc\0\0", 5) + kBadStream) +
                            Chunk("iTXt", QByteArray("Text\0\1\0\0\0", 9) + kBadStream) +
                            Chunk("gAMA", BigEndian(45455)) + Chunk("tEXt", "Title\0x");
    const QByteArray file = PngOfZeros(PngHeader(2, 2, "0803"), 2 * (1 + 2), side);
    QStringList types;
    for (const QByteArrayView chunk : ReadPngChunks(file).kept) {
        types << QString::fromLatin1(chunk.sliced(4, 4));
    }
    EXPECT_EQ(types.join(' '), "IHDR PLTE tRNS IDAT IEND");
    EXPECT_EQ(DecodePng(file),
              DecodePng(PngOfZeros(PngHeader(2, 2, "0803"), 2 * (1 + 2), pixelChunks)));
}

TEST(PngDecoder, APictureWiderThanQtCanHoldIsRefusedAsTooWide) {
    // Within the pixel limit, but a row of 32-bit pixels is more than Qt can address; a 16-bit
    // picture is held at 64 bits a pixel, so half the width is too wide for it.
    EXPECT_EQ(MessageOf(PngOfZeros(PngHeader(1u << 26, 4, "0802"), 16)),
              "Image is too wide to open (67108864 x 4 pixels)");
    EXPECT_EQ(MessageOf(PngOfZeros(PngHeader(1u << 25, 4, "1000"), 16)),
              "Image is too wide to open (33554432 x 4 pixels)");
}
