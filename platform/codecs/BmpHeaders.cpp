/*
 * Turns the leading bytes of a BMP file into a layout that the decoders can use, or throws one of
 * two errors, for a malformed file or for an unsupported one. The header size chooses where the
 * fields are read from; depth and compression are then checked before the masks, the pixel offset
 * and the palette, in that order. Each step leans on the earlier ones: the mask check shifts by a
 * bit count already known to be valid, and the palette's room is the gap between the headers and
 * the pixels. Whether all the pixels are present is left to the code that reads them.
 */
#include "platform/codecs/BmpHeaders.h"

#include <algorithm>
#include <bit>

#include "platform/base/Error.h"
#include "platform/base/LittleEndian.h"

namespace {

constexpr int kOs2CoreHeaderSize = 12;
constexpr int kOs2ShortHeaderSize = 16;
constexpr int kOs2V2HeaderSize = 64;
constexpr int kMasksInHeaderFrom = 52;  // BITMAPV2INFOHEADER and later carry the masks

[[noreturn]] void Invalid() {
    throw EPlatformError(InvalidBitmapMessage());
}
[[noreturn]] void Unsupported() {
    throw EPlatformError(UnsupportedBitmapMessage());
}

// The size is the only mark of a header's version, so a value off the list, such as 41, is refused
// rather than read as a neighbouring version.
bool KnownHeaderSize(std::uint32_t size) {
    switch (size) {
        case kOs2CoreHeaderSize:
        case kOs2ShortHeaderSize:
        case kBmpInfoHeaderSize:
        case 52:
        case 56:
        case kOs2V2HeaderSize:
        case 108:
        case 124:
            return true;
        default:
            return false;
    }
}

// Returns only for a pair of depth and compression that can be decoded. The depth is judged first,
// so a 2-bit file counts as unsupported even if its compression value is nonsense. RLE is accepted
// only at its own depth and with bottom-up rows.
void CheckBitCountAndCompression(const TBmpLayout& layout, std::uint32_t headerSize) {
    // An embedded JPEG or PNG stream has no bit count of its own.
    if (layout.compression == kBiJpeg || layout.compression == kBiPng) {
        Unsupported();
    }
    switch (layout.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        // Windows CE's 2 bits and 64-bit HDR are real but not something the program keeps.
        case 2:
        case 64:
            Unsupported();
        default:
            Invalid();
    }
    switch (layout.compression) {
        case kBiRgb:
            return;
        case kBiRle8:
            if (layout.bitCount != 8 || layout.topDown)
                Invalid();
            return;
        case kBiRle4:
            if (layout.bitCount != 4 || layout.topDown)
                Invalid();
            return;
        case kBiBitfields:
            // OS/2 2.x gave this value to its Huffman compression.
            if (headerSize == kOs2V2HeaderSize)
                Unsupported();
            if (layout.bitCount != 16 && layout.bitCount != 32)
                Invalid();
            return;
        case kBiJpeg:
        case kBiPng:
        case kBiAlphaBitfields:
            Unsupported();
        default:
            Invalid();
    }
}

// Without masks in the file, 16 bits mean 5-5-5 with the top bit unused, and 32 bits mean 8-8-8 in
// the low three bytes. Other depths get the second set too, but do not use it.
std::array<std::uint32_t, 3> DefaultMasks(int bitCount) {
    if (bitCount == 16) {
        return {0x7C00, 0x03E0, 0x001F};
    }
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

void CheckMasks(const std::array<std::uint32_t, 3>& masks, int bitCount) {
    // Computed in 64 bits because the depth can be 32, and shifting a 32-bit value by 32 is
    // undefined.
    const std::uint64_t pixelBits = (std::uint64_t(1) << bitCount) - 1;
    std::uint32_t seen = 0;
    for (const std::uint32_t mask : masks) {
        // A channel is a run of adjacent bits; one with holes has no sensible scale.
        const std::uint64_t run = mask == 0 ? 0 : mask >> std::countr_zero(mask);
        // Adding 1 to an unbroken run of ones carries past all of them, so the two share no bit:
        // 0x03E0 comes down to 0x1F, and 0x1F & 0x20 is 0. A mask of 0x05 gives 5 & 6 = 4 and is
        // refused. Masks that overlap or reach beyond the pixel are refused as well.
        if (mask > pixelBits || (mask & seen) != 0 || (run & (run + 1)) != 0) {
            Invalid();
        }
        seen |= mask;
    }
    // One or two empty masks are accepted, and those channels read as 0.
    if (seen == 0) {
        Invalid();
    }
}

}  // namespace

QString InvalidBitmapMessage() {
    return QStringLiteral("Bitmap image is not valid");
}

QString UnsupportedBitmapMessage() {
    return QStringLiteral("Bitmap image uses a format that is not supported");
}

TBmpLayout ParseBmpHeaders(const QByteArray& file) {
    const char* data = file.constData();
    const std::int64_t size = file.size();
    // The 4 bytes beyond the file header are the info header's size field, which is read next.
    if (size < kBmpFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') {
        Invalid();
    }
    const std::uint32_t headerSize = ReadU32(data + kBmpFileHeaderSize);
    // The known-size test has to come first: it bounds the sum at 14 + 124 = 138, so the addition
    // cannot wrap around.
    if (!KnownHeaderSize(headerSize) || size < kBmpFileHeaderSize + headerSize) {
        Invalid();
    }
    const char* info = data + kBmpFileHeaderSize;
    TBmpLayout layout;
    int planes = 0;
    std::uint32_t colorsUsed = 0;
    if (headerSize == kOs2CoreHeaderSize) {
        // The oldest header has unsigned 16-bit dimensions, so its height cannot be negative and
        // its rows run bottom-up.
        layout.width = ReadU16(info + 4);
        layout.height = ReadU16(info + 6);
        planes = ReadU16(info + 8);
        layout.bitCount = ReadU16(info + 10);
    } else {
        layout.width = ReadI32(info + 4);
        layout.height = ReadI32(info + 8);
        planes = ReadU16(info + 12);
        layout.bitCount = ReadU16(info + 14);
        // The 16-byte header ends right after the bit count, so compression and colour count keep
        // their defaults of 0.
        if (headerSize >= kBmpInfoHeaderSize) {
            layout.compression = ReadU32(info + 16);
            colorsUsed = ReadU32(info + 32);
        }
    }
    if (layout.height < 0) {
        layout.topDown = true;
        // The 64-bit field lets the lowest 32-bit height, -2147483648, be negated without
        // overflow.
        layout.height = -layout.height;
    }
    if (planes != 1 || layout.width <= 0 || layout.height <= 0) {
        Invalid();
    }
    CheckBitCountAndCompression(layout, headerSize);

    std::int64_t paletteStart = kBmpFileHeaderSize + headerSize;
    layout.masks = DefaultMasks(layout.bitCount);
    if (layout.compression == kBiBitfields) {
        // The masks are at offset 40 either way, inside a later header or right behind the 40-byte
        // one. In the second case they push the palette back, from byte 54 to byte 66.
        const char* masksAt = info + kBmpInfoHeaderSize;
        if (headerSize < kMasksInHeaderFrom) {
            if (size < paletteStart + 12)
                Invalid();
            paletteStart += 12;
        }
        layout.masks = {ReadU32(masksAt), ReadU32(masksAt + 4), ReadU32(masksAt + 8)};
        CheckMasks(layout.masks, layout.bitCount);
    }

    layout.pixelOffset = ReadU32(data + 10);
    // An offset equal to the file's size passes; the missing pixels are noticed when the rows are
    // checked or the stream is read.
    if (layout.pixelOffset < paletteStart || layout.pixelOffset > size) {
        Invalid();
    }
    if (layout.bitCount <= 8) {
        // The 12-byte header goes with entries of blue, green and red; the other headers add a
        // fourth byte, which is skipped.
        const int entrySize = headerSize == kOs2CoreHeaderSize ? 3 : 4;
        const std::int64_t maxEntries = std::int64_t(1) << layout.bitCount;
        // A count beyond the depth is clamped, and so is one the gap before the pixels cannot
        // hold: both kinds of file are found in the wild with otherwise good pixels.
        std::int64_t entries =
            colorsUsed == 0 ? maxEntries : std::min<std::int64_t>(colorsUsed, maxEntries);
        // With a 40-byte header and pixels starting at byte 94, there is room for (94 - 54) / 4 =
        // 10 entries, even if a 4-bit file claims 16.
        entries = std::min(entries, (layout.pixelOffset - paletteStart) / entrySize);
        // Pixels an RLE stream skips take entry 0, so even an image that names no index needs one.
        if (entries <= 0) {
            Invalid();
        }
        layout.palette.reserve(entries);
        for (std::int64_t i = 0; i < entries; ++i) {
            const auto* entry =
                reinterpret_cast<const unsigned char*>(data + paletteStart + i * entrySize);
            layout.palette.append(qRgb(entry[2], entry[1], entry[0]));
        }
    }
    return layout;
}
