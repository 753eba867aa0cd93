/*
 * Checks ReadBmp against bitmaps assembled in memory, so that every header field and pixel byte is
 * under the test's control. Small helpers fill or alter a TBmpFields, BuildBmp turns it into file
 * bytes, and ReadBmp must either return the expected pixels or throw EPlatformError. The valid
 * images are file-level constants and a table of variants; the malformed ones are made by altering
 * copies of those same images, so a refusal can be put down to the alteration. The last tests cut
 * files short and compare the wording of the errors.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/base/Error.h"
#include "platform/codecs/BmpReader.h"
#include "support/BmpBuilder.h"

namespace {

// Channels here are only 0 or 255, so a colour comes out the same at any depth: a full 4, 5, 6 or
// 8-bit channel scales to exactly 255. qRgb sets alpha to 255, so comparing with these also
// requires opaque pixels.
const QRgb K = qRgb(0, 0, 0);
const QRgb W = qRgb(255, 255, 255);
const QRgb R = qRgb(255, 0, 0);
const QRgb G = qRgb(0, 255, 0);
const QRgb B = qRgb(0, 0, 255);
const QRgb Y = qRgb(255, 255, 0);

// The fields hold rows in file order, usually bottom row first, while rowsTopDown lists them as
// seen on screen. In a bottom-up image the first bytes therefore match the last row listed.
struct TVariant {
    const char* name;
    TBmpFields fields;
    TPixelFormat format;
    std::vector<std::vector<QRgb>> rowsTopDown;
};

// The pixel text must already contain the padding that fills each uncompressed row to a multiple
// of four bytes. A negative height marks rows stored top-down.
TBmpFields Fields(std::int32_t width, std::int32_t height, std::uint16_t bits, const char* pixels) {
    TBmpFields fields;
    fields.width = width;
    fields.height = height;
    fields.bitCount = bits;
    fields.pixels = Hex(pixels);
    return fields;
}

// Keeps the colour count in the header equal to the entries supplied, so a palette may be shorter
// than the bit depth allows.
TBmpFields Paletted(TBmpFields fields, QList<QRgb> palette) {
    fields.palette = std::move(palette);
    fields.colorsUsed = static_cast<std::uint32_t>(fields.palette.size());
    return fields;
}

TBmpFields WithHeader(TBmpFields fields, std::uint32_t headerSize) {
    fields.headerSize = headerSize;
    // The 12-byte core header has no field for a colour count, so the one set by Paletted is
    // cleared.
    if (headerSize == 12) {
        fields.colorsUsed = 0;
    }
    return fields;
}

// Masks are given in the order red, green, blue. Compression 3 is what marks the pixels as bit
// fields.
TBmpFields Masked(TBmpFields fields, std::vector<std::uint32_t> masks,
                  std::uint32_t headerSize = 40) {
    fields.compression = 3;
    fields.masks = std::move(masks);
    fields.headerSize = headerSize;
    return fields;
}

// Value 1 selects RLE8 and 2 selects RLE4; the pixels must already be encoded that way, as nothing
// is compressed here.
TBmpFields Compressed(TBmpFields fields, std::uint32_t compression) {
    fields.compression = compression;
    return fields;
}

// Rows are three index bytes and one of padding. The bottom row 3, 3, 0 is W, W, R and the top row
// 0, 1, 2 is R, G, B.
const TBmpFields kPal8 = Paletted(Fields(3, 2, 8, "03 03 00 00  00 01 02 00"), {R, G, B, W});
// Traced from the bottom row: 04 01 draws four R and 0000 ends the line. 0003 copies the three
// indexes 2, 3, 2 (G, B, G), with a zero byte to keep the stream on an even boundary. 0002 0001
// then moves up one row without moving sideways, so 01 03 draws B in the fourth column of the top
// row. 0001 ends the bitmap, and the pixels passed over take entry 0, K.
const TBmpFields kRle8 = Compressed(
    Paletted(Fields(4, 3, 8, "04 01 0000  0003 020302 00  0002 0001  01 03  0001"), {K, R, G, B}),
    1);
// Pixels are stored blue, green, red, so 00ffff is Y and 0000ff is R. Each row is nine bytes plus
// three of padding.
const TBmpFields kRgb24 =
    Fields(3, 2, 24, "ffffff 000000 00ffff 000000  0000ff 00ff00 ff0000 000000");

// Each variant of the format, a tiny image with its bytes written out.
const std::vector<TVariant>& Variants() {
    // Other tests pick entries by position: 1 for the short palette, 6 for 5-6-5 and 7 for 4-4-4.
    // New variants belong at the end, or those indexes must change too.
    static const std::vector<TVariant> variants = {
        {"1 bit, bottom-up",
         Paletted(Fields(3, 2, 1, "20000000 a0000000"), {K, W}),
         TPixelFormat::pf1bit,
         {{W, K, W}, {K, K, W}}},
        {"4 bit, palette shorter than the depth allows",
         Paletted(Fields(3, 2, 4, "22000000 01200000"), {R, G, B}),
         TPixelFormat::pf4bit,
         {{R, G, B}, {B, B, R}}},
        {"8 bit", kPal8, TPixelFormat::pf8bit, {{R, G, B}, {W, W, R}}},
        {"8 bit, top-down",
         Paletted(Fields(3, -2, 8, "00010200 03030000"), {R, G, B, W}),
         TPixelFormat::pf8bit,
         {{R, G, B}, {W, W, R}}},
        {"8 bit, OS/2 core header",
         WithHeader(kPal8, 12),
         TPixelFormat::pf8bit,
         {{R, G, B}, {W, W, R}}},
        {"16 bit, 5-5-5",
         Fields(3, 2, 16, "ff7f 0000 e07f 0000  007c e003 1f00 0000"),
         TPixelFormat::pf15bit,
         {{R, G, B}, {W, K, Y}}},
        {"16 bit, bit fields 5-6-5",
         Masked(Fields(3, 2, 16, "ffff 0000 e0ff 0000  00f8 e007 1f00 0000"),
                {0xF800, 0x07E0, 0x001F}),
         TPixelFormat::pf16bit,
         {{R, G, B}, {W, K, Y}}},
        {"16 bit, bit fields 4-4-4 in a 52-byte header",
         Masked(Fields(3, 2, 16, "ff0f 0000 f00f 0000  000f f000 0f00 0000"),
                {0x0F00, 0x00F0, 0x000F}, 52),
         TPixelFormat::pf16bit,
         {{R, G, B}, {W, K, Y}}},
        {"24 bit", kRgb24, TPixelFormat::pf24bit, {{R, G, B}, {W, K, Y}}},
        {"32 bit, fourth byte ignored",
         Fields(3, 2, 32, "ffffff80 00000080 00ffff80  0000ff00 00ff0000 ff000000"),
         TPixelFormat::pf32bit,
         {{R, G, B}, {W, K, Y}}},
        {"32 bit, bit fields xBGR in a V5 header",
         Masked(Fields(3, 2, 32, "00ffffff 00000000 0000ffff  000000ff 0000ff00 00ff0000"),
                {0xFF000000, 0x00FF0000, 0x0000FF00}, 124),
         TPixelFormat::pf32bit,
         {{R, G, B}, {W, K, Y}}},
        {"RLE8: run, absolute run, end of line, delta, end of bitmap",
         kRle8,
         TPixelFormat::pf8bit,
         {{K, K, K, B}, {G, B, G, K}, {R, R, R, R}}},
        {"RLE4: runs of alternating nibbles, absolute run",
         Compressed(Paletted(Fields(4, 2, 4, "04 12 0000  0003 3130  0001"), {K, R, G, B}), 2),
         TPixelFormat::pf4bit,
         {{B, R, B, K}, {R, G, R, G}}},
    };
    return variants;
}

// A failed ASSERT leaves only this helper, not the calling test. The size checks come first
// because the loop indexes rows by the bitmap's own size; every expected row must be as wide as
// the first.
void ExpectPixels(const TBitmap& bitmap, const std::vector<std::vector<QRgb>>& rows) {
    ASSERT_EQ(bitmap.Height(), static_cast<int>(rows.size()));
    ASSERT_EQ(bitmap.Width(), static_cast<int>(rows[0].size()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            EXPECT_EQ(bitmap.Image().pixel(x, y), rows[y][x]) << "at " << x << "," << y;
        }
    }
}

}  // namespace

TEST(BmpReader, ReadsEveryVariantAtItsOwnDepth) {
    for (const TVariant& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        const TBitmap bitmap = ReadBmp(BuildBmp(variant.fields));
        EXPECT_EQ(bitmap.PixelFormat(), variant.format);
        ExpectPixels(bitmap, variant.rowsTopDown);
    }
}

// The 4-bit image has three colours and must not be padded to sixteen; the 4-4-4 masks must come
// back unchanged, not as those of a standard layout.
TEST(BmpReader, KeepsThePaletteAndTheSixteenBitMasks) {
    const TBitmap paletted = ReadBmp(BuildBmp(Variants()[1].fields));
    EXPECT_EQ(paletted.Image().colorTable(), (QList<QRgb>{R, G, B}));
    const TBitmap masked = ReadBmp(BuildBmp(Variants()[7].fields));
    EXPECT_EQ(masked.BitMasks(), (std::array<std::uint32_t, 3>{0x0F00, 0x00F0, 0x000F}));
}

TEST(BmpReader, EveryInfoHeaderVersionGivesTheSamePixels) {
    for (const std::uint32_t headerSize : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        SCOPED_TRACE(headerSize);
        ExpectPixels(ReadBmp(BuildBmp(WithHeader(kPal8, headerSize))), {{R, G, B}, {W, W, R}});
    }
}

TEST(BmpReader, SixteenBitChannelsReachFullScale) {
    // 4 bits of red at 8 is 8/15 of full scale; 5 bits of blue at 31 is white's blue.
    const TBitmap bitmap =
        ReadBmp(BuildBmp(Masked(Fields(1, 1, 16, "0800 0000"), {0x000F, 0x00F0, 0x0000}, 40)));
    // 8 * 255 / 15 = 136, whereas merely shifting the four bits up would give 128. The blue mask
    // is zero, which is accepted and leaves blue at 0.
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(136, 0, 0));
}

// Empty input is the one case that is not an error, which is why the truncation test starts at one
// byte.
TEST(BmpReader, NoBytesGiveAnEmptyBitmap) {
    const TBitmap bitmap = ReadBmp(QByteArray());
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Height(), 0);
}

namespace {

struct TBadInput {
    const char* name;
    QByteArray file;
};

// The fields are taken by value, so a change never reaches the shared images. It is applied before
// the file is built, so the headers carry the altered values.
template <typename Change>
QByteArray Mutated(TBmpFields fields, Change change) {
    change(fields);
    return BuildBmp(fields);
}

std::vector<TBadInput> BadInputs() {
    using F = TBmpFields;
    // The RLE cases rely on kRle8 being four wide and three high. A run of 5 overflows a row;
    // three line ends leave the next run at row 3, above the last row 2; a delta of 5 columns
    // leaves the image. In the second absolute run, three pixels and a delta of one put the
    // position at column 4, already at the row's end.
    return {
        {"wrong magic", Mutated(kRgb24, [](F& f) { f.magic = "BA"; })},
        {"zero width", Mutated(kRgb24, [](F& f) { f.width = 0; })},
        {"negative width", Mutated(kRgb24, [](F& f) { f.width = -3; })},
        {"zero height", Mutated(kRgb24, [](F& f) { f.height = 0; })},
        {"most negative height", Mutated(kRgb24, [](F& f) { f.height = INT_MIN; })},
        {"huge dimensions", Mutated(kRgb24, [](F& f) { f.width = f.height = 0x7FFFFFFF; })},
        {"two planes", Mutated(kRgb24, [](F& f) { f.planes = 2; })},
        {"bit count 0", Mutated(kRgb24, [](F& f) { f.bitCount = 0; })},
        {"bit count 2", Mutated(kRgb24, [](F& f) { f.bitCount = 2; })},
        {"bit count 30000", Mutated(kRgb24, [](F& f) { f.bitCount = 30000; })},
        {"unknown header size", Mutated(kRgb24, [](F& f) { f.headerSize = 66; })},
        {"unknown compression", Mutated(kRgb24, [](F& f) { f.compression = 7; })},
        {"JPEG compression", Mutated(kRgb24, [](F& f) { f.compression = 4; })},
        {"RLE8 at 24 bits", Mutated(kRgb24, [](F& f) { f.compression = 1; })},
        {"bit fields at 24 bits", Mutated(kRgb24,
                                          [](F& f) {
                                              // The masks themselves are well formed for 24 bits;
                                              // it is the combination with this depth that must be
                                              // refused.
                                              f = Masked(f, {0xFF0000, 0xFF00, 0xFF});
                                          })},
        {"overlapping masks", Mutated(Variants()[6].fields,
                                      [](F& f) {
                                          // Green now covers bits 5 to 11 and shares bit 11 with
                                          // red.
                                          f.masks = {0xF800, 0x0FE0, 0x001F};
                                      })},
        {"masks wider than the pixel", Mutated(Variants()[6].fields,
                                               [](F& f) {
                                                   // Red covers bits 15 to 19, but the pixel ends at
                                                   // bit 15.
                                                   f.masks = {0xF8000, 0x07E0, 0x001F};
                                               })},
        {"mask with a hole", Mutated(Variants()[6].fields,
                                     [](F& f) {
                                         // Red has bits 15, 14, 13 and 11, with bit 12 missing.
                                         f.masks = {0xE800, 0x07E0, 0x001F};
                                     })},
        {"pixel offset beyond the file", Mutated(kRgb24, [](F& f) { f.pixelOffset = 4000; })},
        {"pixel offset inside the headers", Mutated(kRgb24, [](F& f) { f.pixelOffset = 20; })},
        {"palette index out of range", Mutated(kPal8, [](F& f) { f.pixels[1] = 4; })},
        {"RLE top-down", Mutated(kRle8, [](F& f) { f.height = -3; })},
        {"RLE run past the end of the row", Mutated(kRle8, [](F& f) { f.pixels[0] = 5; })},
        {"RLE absolute run past the end of the row",
         Mutated(kRle8, [](F& f) { f.pixels = Hex("0003 010101 00  0002 0100  0003 010101 00"); })},
        {"RLE rows past the top",
         Mutated(kRle8, [](F& f) { f.pixels = Hex("0000 0000 0000 0101 0001"); })},
        {"RLE delta past the image",
         Mutated(kRle8, [](F& f) { f.pixels = Hex("0002 0500 0001"); })},
        {"RLE palette index out of range", Mutated(kRle8, [](F& f) { f.pixels[1] = 9; })},
        {"RLE with no palette to give skipped pixels a colour", Mutated(kRle8,
                                                                        [](F& f) {
                                                                            // The new stream draws nothing, so it holds no bad
                                                                            // index itself. Every pixel is skipped and needs
                                                                            // entry 0, which no longer exists.
                                                                            f.palette.clear();
                                                                            f.colorsUsed = 0;
                                                                            f.pixels =
                                                                                Hex("0000 0001");
                                                                        })},
        {"RLE stream without its end", Mutated(kRle8, [](F& f) { f.pixels.chop(2); })},
    };
}

}  // namespace

TEST(BmpReader, RefusesMalformedFiles) {
    for (const TBadInput& bad : BadInputs()) {
        SCOPED_TRACE(bad.name);
        EXPECT_THROW(ReadBmp(bad.file), EPlatformError);
    }
}

TEST(BmpReader, RefusesEveryTruncation) {
    // A missing padding of the last row is forgiven; missing pixels and headers are not.
    for (const QByteArray& file : {BuildBmp(kRgb24), BuildBmp(kRle8), BuildBmp(kPal8)}) {
        // A 24-bit row here ends in three padding bytes, so that file can lose three and still
        // hold every pixel. The RLE file ends with its end-of-bitmap code, so losing even one byte
        // must be refused.
        const qsizetype lastPadding = file == BuildBmp(kRle8) ? 0 : 3;
        for (qsizetype length = 1; length < file.size() - lastPadding; ++length) {
            SCOPED_TRACE(length);
            EXPECT_THROW(ReadBmp(file.left(length)), EPlatformError);
        }
    }
}

TEST(BmpReader, MessagesSayWhatIsWrong) {
    auto messageOf = [](const QByteArray& file) {
        try {
            ReadBmp(file);
        } catch (const EPlatformError& error) {
            return error.Message();
        }
        // Reached when nothing was thrown; the empty string then fails the comparison with any
        // expected message.
        return QString();
    };
    EXPECT_EQ(messageOf(QByteArray("not a bitmap")), "Bitmap image is not valid");
    // This file lacks its pixels too, yet the size is what gets reported, so the limit on
    // dimensions has to be checked before the length of the data.
    EXPECT_EQ(messageOf(Mutated(kRgb24, [](TBmpFields& f) { f.width = f.height = 60000; })),
              "Image is too large to open (60000 x 60000 pixels)");
    // A size that could be held, but with the pixels missing: refused before the gigabyte
    // the header asks for is allocated.
    EXPECT_EQ(messageOf(Mutated(kRgb24, [](TBmpFields& f) { f.width = f.height = 16000; })),
              "Bitmap image is not valid");
    // Compression 5 is a defined value, PNG, so the message speaks of an unsupported format and
    // not of an invalid file.
    EXPECT_EQ(messageOf(Mutated(kRgb24, [](TBmpFields& f) { f.compression = 5; })),
              "Bitmap image uses a format that is not supported");
}
