/*
 * Decodes a BMP file into an image and wraps it in a bitmap that remembers the file's depth. The
 * headers are parsed and the dimensions checked before the image is allocated, and an uncompressed
 * file must also prove that it holds its rows. The pixels then come either from the RLE decoder or
 * from a row loop that picks a converter by depth and masks. In memory there are just three
 * layouts, one byte, three bytes or four bytes per pixel, so the file's finer distinctions live on
 * in the pixel format and the masks.
 */
#include "platform/codecs/BmpReader.h"

#include <bit>
#include <cstring>

#include "platform/base/Error.h"
#include "platform/base/LittleEndian.h"
#include "platform/codecs/BmpHeaders.h"
#include "platform/codecs/BmpRle.h"

namespace {

[[noreturn]] void Invalid() {
    throw EPlatformError(InvalidBitmapMessage());
}

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits so that full scale is 255.
struct TChannel {
    // Moving the mask down to bit 0 also gives the channel's highest value: 0x07E0 has a shift of
    // 5 and a max of 63. An empty mask is given a shift of 0 because countr_zero would return 32,
    // too far for a 32-bit shift.
    explicit TChannel(std::uint32_t mask)
        : mask(mask), shift(mask == 0 ? 0 : std::countr_zero(mask)), max(mask >> shift) {}

    int Scale(std::uint32_t pixel) const {
        if (max == 0) {
            return 0;
        }
        const std::uint64_t value = (pixel & mask) >> shift;
        // Adding half of max rounds to the nearest value: level 16 of a 5-bit channel becomes (16
        // * 255 + 15) / 31 = 132. The 64-bit product leaves room for a channel as wide as the
        // whole pixel.
        return static_cast<int>((value * 255 + max / 2) / max);
    }

    // The order of these fields matters: max is initialised from shift, so shift has to be
    // declared before it.
    std::uint32_t mask;
    int shift;
    std::uint64_t max;
};

bool IsFiveFiveFive(const std::array<std::uint32_t, 3>& masks) {
    return masks == std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F};
}

TPixelFormat FormatOf(const TBmpLayout& layout) {
    switch (layout.bitCount) {
        case 1:
            return TPixelFormat::pf1bit;
        case 4:
            return TPixelFormat::pf4bit;
        case 8:
            return TPixelFormat::pf8bit;
        case 16:
            // Any set of masks other than 5-5-5 counts as pf16bit, and ReadBmp then stores the
            // masks with the bitmap.
            return IsFiveFiveFive(layout.masks) ? TPixelFormat::pf15bit : TPixelFormat::pf16bit;
        case 24:
            return TPixelFormat::pf24bit;
        default:
            return TPixelFormat::pf32bit;
    }
}

// Depths of 1 and 4 bits are widened to a byte per pixel, and 16 bits to 32.
QImage::Format ImageFormatOf(int bitCount) {
    if (bitCount <= 8) {
        return QImage::Format_Indexed8;
    }
    return bitCount == 24 ? QImage::Format_RGB888 : QImage::Format_RGB32;
}

void ReadIndexedRow(const uchar* row, const TBmpLayout& layout, uchar* out, int width) {
    const int bits = layout.bitCount;
    if (bits == 8) {
        std::memcpy(out, row, width);
    } else {
        const int perByte = 8 / bits;
        const int valueMask = (1 << bits) - 1;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
            // 0.
            const int shift = 8 - bits * (x % perByte + 1);
            out[x] = static_cast<uchar>(row[x / perByte] >> shift & valueMask);
        }
    }
    // The palette may be shorter than the depth allows, so each index is compared with its real
    // size. Filler bits after the last pixel are not looked at.
    const qsizetype paletteSize = layout.palette.size();
    for (int x = 0; x < width; ++x) {
        if (out[x] >= paletteSize) {
            Invalid();
        }
    }
}

// The file stores blue first and Format_RGB888 red first, so the outer two bytes change places.
void ReadBgrRow(const uchar* row, uchar* out, int width) {
    for (int x = 0; x < width; ++x, row += 3, out += 3) {
        out[0] = row[2];
        out[1] = row[1];
        out[2] = row[0];
    }
}

// These masks match the bit layout of QRgb, so such rows can skip the scaling of each channel.
bool IsStandard32(const TBmpLayout& layout) {
    return layout.bitCount == 32 &&
           layout.masks == std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
}

void ReadStandard32Row(const uchar* row, QRgb* out, int width) {
    // The fourth byte is unused in these files; the image keeps it opaque.
    for (int x = 0; x < width; ++x) {
        out[x] = ReadU32(reinterpret_cast<const char*>(row) + x * 4) | 0xFF000000u;
    }
}

void ReadMaskedRow(const uchar* row, int bitCount, const TChannel (&channels)[3], QRgb* out,
                   int width) {
    const int bytesPerPixel = bitCount / 8;
    for (int x = 0; x < width; ++x) {
        const char* at = reinterpret_cast<const char*>(row) + x * bytesPerPixel;
        const std::uint32_t pixel = bitCount == 16 ? ReadU16(at) : ReadU32(at);
        out[x] = qRgb(channels[0].Scale(pixel), channels[1].Scale(pixel), channels[2].Scale(pixel));
    }
}

// Rows are padded to 4 bytes: 5 pixels of 24 bits make 120 bits, and (120 + 31) / 32 * 4 = 16
// bytes.
qint64 StrideOf(const TBmpLayout& layout) {
    return (qint64(layout.width) * layout.bitCount + 31) / 32 * 4;
}

// Checked before the image is allocated, so a few header bytes cannot claim a gigabyte.
void RequirePixelRows(const QByteArray& file, const TBmpLayout& layout) {
    // The same row without its padding is (120 + 7) / 8 = 15 bytes.
    const qint64 rowBytes = (qint64(layout.width) * layout.bitCount + 7) / 8;
    // The last row's padding is sometimes left out; the pixels themselves must all be there.
    if (layout.pixelOffset + StrideOf(layout) * (layout.height - 1) + rowBytes > file.size()) {
        Invalid();
    }
}

void DecodeRows(const QByteArray& file, const TBmpLayout& layout, QImage& image) {
    const qint64 width = layout.width;
    const qint64 stride = StrideOf(layout);
    const TChannel channels[3] = {TChannel(layout.masks[0]), TChannel(layout.masks[1]),
                                  TChannel(layout.masks[2])};
    const auto* pixels = reinterpret_cast<const uchar*>(file.constData()) + layout.pixelOffset;
    for (qint64 y = 0; y < layout.height; ++y) {
        const uchar* row = pixels + y * stride;
        uchar* out = image.scanLine(static_cast<int>(layout.topDown ? y : layout.height - 1 - y));
        if (layout.bitCount <= 8) {
            ReadIndexedRow(row, layout, out, static_cast<int>(width));
        } else if (layout.bitCount == 24) {
            ReadBgrRow(row, out, static_cast<int>(width));
        } else if (IsStandard32(layout)) {
            ReadStandard32Row(row, reinterpret_cast<QRgb*>(out), static_cast<int>(width));
        } else {
            ReadMaskedRow(row, layout.bitCount, channels, reinterpret_cast<QRgb*>(out),
                          static_cast<int>(width));
        }
    }
}

}  // namespace

TBitmap ReadBmp(const QByteArray& file, qint64 maxPixels) {
    TBitmap bitmap;
    if (file.isEmpty()) {
        return bitmap;
    }
    const TBmpLayout layout = ParseBmpHeaders(file);
    const bool compressed = layout.compression == kBiRle8 || layout.compression == kBiRle4;
    // Comes before RequirePixelRows, which multiplies the stride by the height the headers claim.
    CheckImageSize(layout.width, layout.height, maxPixels);
    // The length of an RLE stream does not follow from the dimensions, so a short one is found
    // only while decoding.
    if (!compressed) {
        RequirePixelRows(file, layout);
    }
    QImage image =
        AllocateImage(layout.width, layout.height, ImageFormatOf(layout.bitCount), maxPixels);
    if (layout.bitCount <= 8) {
        image.setColorTable(layout.palette);
    }
    if (compressed) {
        // DecodeRle may skip pixels and relies on this fill. Index 0 exists because the header
        // parser refuses an empty palette.
        image.fill(0);
        DecodeRle(file, layout, image);
    } else {
        DecodeRows(file, layout, image);
    }
    const TPixelFormat format = FormatOf(layout);
    bitmap.SetImage(std::move(image), format);
    // The 5-5-5 layout is implied by pf15bit itself, so only pf16bit has to carry masks.
    if (format == TPixelFormat::pf16bit) {
        bitmap.SetBitMasks(layout.masks);
    }
    if (compressed) {
        bitmap.SetSourceBytes(file);
    }
    return bitmap;
}
