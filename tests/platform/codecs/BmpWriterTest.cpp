/*
 * Checks the bytes WriteBmp produces, both against the BMP layout and against what ReadBmp makes
 * of them. Bitmaps are built in memory and written, header fields are picked out of the result by
 * offset, and the bytes are decoded again for comparison with the source. Where row order, padding
 * or run-length data matters, the expected bytes are spelled out in hex. The last two tests go
 * through disk files in a temporary folder, including paths that cannot be opened or created.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/base/LittleEndian.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/BmpWriter.h"
#include "support/BmpBuilder.h"

namespace {

const QRgb R = qRgb(255, 0, 0);
const QRgb G = qRgb(0, 255, 0);
const QRgb B = qRgb(0, 0, 255);

TBitmap Paletted(TPixelFormat format, int width, int height, const QList<QRgb>& palette) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(palette);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The modulo keeps each index inside the palette, which therefore must not be empty.
            // With two colours this gives a checkerboard, with three it gives vertical stripes.
            image.setPixel(x, y, static_cast<uint>((x * 7 + y * 3) % palette.size()));
        }
    }
    TBitmap bitmap;
    bitmap.SetImage(image, format);
    return bitmap;
}

// True-colour pixels at the levels the depth can hold, so that a round trip is exact.
TBitmap TrueColour(TPixelFormat format, int width, int height, int levels) {
    const QImage::Format layout =
        format == TPixelFormat::pf24bit ? QImage::Format_RGB888 : QImage::Format_RGB32;
    QImage image(width, height, layout);
    // Spreads levels steps evenly over 0 to 255, rounding to the nearest; levels must be at least
    // 2. With 16 levels, step 1 gives (255 + 7) / 15 = 17; with 256 levels each value maps to
    // itself.
    auto level = [levels](int n) { return ((n % levels) * 255 + (levels - 1) / 2) / (levels - 1); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(level(x + y), level(x * 3 + 1), level(y * 5 + x + 2)));
        }
    }
    TBitmap bitmap;
    bitmap.SetImage(image, format);
    return bitmap;
}

std::uint32_t Field(const QByteArray& file, int offset) {
    return ReadU32(file.constData() + offset);
}

}  // namespace

TEST(BmpWriter, RoundTripAtEveryDepthKeepsDepthPixelsPaletteAndMasks) {
    TBitmap sixteen = TrueColour(TPixelFormat::pf16bit, 13, 5, 16);
    // Four bits per channel, which is why the picture above uses 16 levels. The masks must be set
    // before the bitmap is copied into the table below.
    sixteen.SetBitMasks({0x0F00, 0x00F0, 0x000F});
    // The pixel offset is 54, for the 14-byte file header and 40-byte info header, plus four bytes
    // per palette colour or twelve for three masks. A width of 13 leaves rows that need padding at
    // every depth but 32 bits.
    const struct {
        const char* name;
        TBitmap bitmap;
        std::uint32_t compression;
        std::uint32_t pixelOffset;
    } cases[] = {
        {"1 bit", Paletted(TPixelFormat::pf1bit, 13, 5, {R, G}), 0, 54 + 2 * 4},
        {"4 bit", Paletted(TPixelFormat::pf4bit, 13, 5, {R, G, B}), 0, 54 + 3 * 4},
        {"8 bit", Paletted(TPixelFormat::pf8bit, 13, 5, {R, G, B, qRgb(1, 2, 3)}), 0, 54 + 4 * 4},
        {"15 bit", TrueColour(TPixelFormat::pf15bit, 13, 5, 32), 0, 54},
        {"16 bit with its masks", sixteen, 3, 54 + 12},
        {"24 bit", TrueColour(TPixelFormat::pf24bit, 13, 5, 256), 0, 54},
        {"32 bit", TrueColour(TPixelFormat::pf32bit, 13, 5, 256), 0, 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = WriteBmp(c.bitmap);
        EXPECT_EQ(file.left(2), "BM");
        // Offset 2 holds the file size, 10 the start of the pixels, 14 the info header's size and
        // 30 the compression.
        EXPECT_EQ(Field(file, 2), static_cast<std::uint32_t>(file.size()));
        EXPECT_EQ(Field(file, 10), c.pixelOffset);
        EXPECT_EQ(Field(file, 14), 40u);
        EXPECT_EQ(Field(file, 30), c.compression);
        const TBitmap back = ReadBmp(file);
        EXPECT_EQ(back.PixelFormat(), c.bitmap.PixelFormat());
        // Both sides are converted to one layout, so that only colours are compared and not how
        // each QImage stores them.
        EXPECT_EQ(back.Image().convertToFormat(QImage::Format_RGB32),
                  c.bitmap.Image().convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(back.Image().colorTable(), c.bitmap.Image().colorTable());
        if (c.bitmap.PixelFormat() == TPixelFormat::pf16bit) {
            EXPECT_EQ(back.BitMasks(), c.bitmap.BitMasks());
        }
    }
}

TEST(BmpWriter, WritesRowsBottomUpPaddedWithTheFourthByteZero) {
    TBitmap pasted;
    pasted.SetBlank(1, 2);
    pasted.FillRect(QRect(0, 0, 1, 1), RGBToColor(1, 2, 3));
    // The white bottom row comes first, then the painted top pixel as blue, green, red and a zero
    // byte.
    EXPECT_EQ(WriteBmp(pasted).mid(54), Hex("ffffff00 03020100"));

    QImage rgb(1, 2, QImage::Format_RGB888);
    rgb.setPixel(0, 0, qRgb(1, 2, 3));
    rgb.setPixel(0, 1, qRgb(4, 5, 6));
    TBitmap decoded;
    decoded.SetImage(rgb, TPixelFormat::pf24bit);
    // Three bytes of pixel data are padded to four, again with the bottom row first.
    EXPECT_EQ(WriteBmp(decoded).mid(54), Hex("060504 00  030201 00"));
}

TEST(BmpWriter, WritesAnRleFileBackAsItWasReadUntilItChanges) {
    TBmpFields rle;
    rle.width = 4;
    rle.height = 2;
    rle.bitCount = 8;
    rle.compression = 1;
    rle.palette = {R, G};
    rle.colorsUsed = 2;
    // 04 01 is a run of four pixels of colour 1 and 00 00 ends the row. 00 03 announces three
    // literal pixels, 00 01 00, followed by a pad byte to keep the length even; 00 01 ends the
    // bitmap.
    rle.pixels = Hex("0401 0000 0003 000100 00 0001");
    const QByteArray file = BuildBmp(rle);
    TBitmap read = ReadBmp(file);
    TBitmap copy;
    copy.Assign(read);
    EXPECT_EQ(WriteBmp(read), file);
    EXPECT_EQ(WriteBmp(copy), file);

    copy.FillRect(QRect(0, 0, 1, 1), clBlack);
    // Drawing on the copy must leave the source's stored bytes alone; only the copy is written
    // uncompressed.
    EXPECT_EQ(WriteBmp(read), file);
    const QByteArray changed = WriteBmp(copy);
    EXPECT_EQ(Field(changed, 30), 0u);
    EXPECT_EQ(ReadBmp(changed).Image().pixel(0, 0), qRgb(0, 0, 0));
}

TEST(BmpWriter, AnEmptyBitmapWritesNothingAndReadsBackEmpty) {
    const QByteArray file = WriteBmp(TBitmap());
    EXPECT_TRUE(file.isEmpty());
    // Zero bytes must read as an empty bitmap rather than raise an error.
    EXPECT_TRUE(ReadBmp(file).Empty());
}

TEST(BmpFiles, SaveAndLoadThroughFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.bmp"));
    TBitmap saved = Paletted(TPixelFormat::pf4bit, 5, 3, {R, G, B});
    WriteWholeFile(path, WriteBmp(saved));
    // The images are compared unconverted, so the pixel layout has to survive as well as the
    // colours.
    EXPECT_EQ(ReadBmp(ReadWholeFile(path)).Image(), saved.Image());
}

TEST(BmpFiles, ReportsFilesThatCannotBeOpenedOrCreated) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    TBitmap bitmap;
    bitmap.SetBlank(2, 2);
    try {
        ReadBmp(ReadWholeFile(missing));
        // Reached only if the call above did not throw.
        ADD_FAILURE() << "no error";
    } catch (const EPlatformError& error) {
        EXPECT_TRUE(
            error.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)))
            << error.what();
    }

    // The temporary folder exists but the folders below it do not, so creating the file fails.
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/clip.bmp"));
    try {
        WriteWholeFile(inMissingFolder, WriteBmp(bitmap));
        ADD_FAILURE() << "no error";
    } catch (const EPlatformError& error) {
        EXPECT_TRUE(error.Message().startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(inMissingFolder)))
            << error.what();
    }
}
