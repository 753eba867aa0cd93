/*
 * Turns a bitmap into the bytes of a BMP file: a bitmap that carries source bytes yields those,
 * and others are written uncompressed with a 40-byte info header. Sizes and offsets are worked out
 * first, then the headers, masks, colour table and rows follow in file order, so what is appended
 * has to agree with those numbers. Pixels are first brought to a simple in-memory layout, and the
 * row writers then pack them to the file's depth.
 */
#include "platform/codecs/BmpWriter.h"

#include <bit>
#include <cstring>
#include <limits>

#include "platform/base/Error.h"
#include "platform/base/LittleEndian.h"
#include "platform/codecs/BmpHeaders.h"

namespace {

constexpr std::array<std::uint32_t, 3> kDefault565Masks{0xF800, 0x07E0, 0x001F};

// Indexed pixels stay at one byte each and 16-bit ones at four; WriteRow does the packing.
QImage PixelsAtDepth(const TBitmap& bitmap) {
    const int bits = BitsPerPixel(bitmap.PixelFormat());
    const QImage::Format wanted = bits <= 8    ? QImage::Format_Indexed8
                                  : bits == 24 ? QImage::Format_RGB888
                                               : QImage::Format_RGB32;
    return bitmap.Image().convertToFormat(wanted);
}

// A table that is too long is cut to what the depth can address, 16 entries at 4 bits. A shorter
// one stays as it is.
QList<QRgb> ColorTable(const QImage& image, int bits) {
    QList<QRgb> table = image.colorTable();
    const qsizetype maxEntries = qsizetype(1) << bits;
    if (table.size() > maxEntries) {
        table.resize(maxEntries);
    }
    return table;
}

// Three zero masks count as none given, and the pixels are then written as 5-6-5.
std::array<std::uint32_t, 3> MasksOf(const TBitmap& bitmap) {
    const auto& masks = bitmap.BitMasks();
    return masks == std::array<std::uint32_t, 3>{} ? kDefault565Masks : masks;
}

// A channel of 8 bits brought down to the width of its mask, rounding to the nearest level,
// which gives back the exact value a 16-bit file was read with.
std::uint32_t Quantize(int value, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift;
    // Undoes the reader's scaling: level 16 of a 5-bit channel was read as 132, and (132 * 31 +
    // 127) / 255 gives 16 again. The shift is applied before the mask.
    return static_cast<std::uint32_t>((value * max + 127) / 255) << shift & mask;
}

// Pixels are combined into the output with OR, so the row has to be zero beforehand; WriteBmp sees
// to that when it grows the array.
void WriteIndexedRow(const uchar* in, int width, int bits, uchar* out) {
    const int perByte = 8 / bits;
    const int valueMask = (1 << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        out[x / perByte] |= static_cast<uchar>((in[x] & valueMask) << shift);
    }
}

void WriteRow(const QImage& image, int y, int bits, const std::array<std::uint32_t, 3>& masks,
              uchar* out) {
    const uchar* in = image.constScanLine(y);
    const int width = image.width();
    if (bits <= 8) {
        WriteIndexedRow(in, width, bits, out);
    } else if (bits == 24) {
        for (int x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    } else if (bits == 32) {
        // B, G, R and a fourth byte of 0, as a device-independent bitmap without alpha has it.
        const auto* rgb = reinterpret_cast<const QRgb*>(in);
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t pixel = rgb[x] & 0x00FFFFFFu;
            std::memcpy(out, &pixel, 4);
        }
    } else {
        const auto* rgb = reinterpret_cast<const QRgb*>(in);
        for (int x = 0; x < width; ++x, out += 2) {
            const std::uint32_t pixel = Quantize(qRed(rgb[x]), masks[0]) |
                                        Quantize(qGreen(rgb[x]), masks[1]) |
                                        Quantize(qBlue(rgb[x]), masks[2]);
            // The file is little-endian, so the low byte goes first.
            out[0] = static_cast<uchar>(pixel & 0xFF);
            out[1] = static_cast<uchar>(pixel >> 8);
        }
    }
}

}  // namespace

QByteArray WriteBmp(const TBitmap& bitmap) {
    // The stored bytes take precedence, and the image is not consulted at all.
    if (!bitmap.SourceBytes().isEmpty()) {
        return bitmap.SourceBytes();
    }
    // No bytes are also what ReadBmp turns back into an empty bitmap.
    if (bitmap.Empty()) {
        return {};
    }
    const TPixelFormat format = bitmap.PixelFormat();
    const int bits = BitsPerPixel(format);
    const bool bitfields = format == TPixelFormat::pf16bit;
    // Uses the reader's rounding: 3 pixels of 16 bits make 48 bits, and (48 + 31) / 32 * 4 = 8
    // bytes.
    const qint64 stride = (qint64(bitmap.Width()) * bits + 31) / 32 * 4;
    const qint64 tableSize = bits <= 8 ? (qint64(1) << bits) * 4 : 0;
    // Checked with the largest colour table before the pixels are converted to their depth.
    const qint64 largestFile = kBmpFileHeaderSize + kBmpInfoHeaderSize + (bitfields ? 12 : 0) +
                               tableSize + stride * bitmap.Height();
    // The real table is never larger than the one assumed here, so the sizes and offsets cast to
    // 32 bits below cannot be cut off.
    if (largestFile > std::numeric_limits<std::int32_t>::max()) {
        throw EPlatformError(QStringLiteral("Image is too large to save as a bitmap"));
    }
    const QImage image = PixelsAtDepth(bitmap);
    const QList<QRgb> table = bits <= 8 ? ColorTable(image, bits) : QList<QRgb>();
    // The 5-5-5 set is for 16-bit pixels written without masks. It has to equal what the header
    // parser assumes for such a file, or the colours would change on reading.
    const std::array<std::uint32_t, 3> masks =
        bitfields ? MasksOf(bitmap) : std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F};

    // A full 8-bit table puts the pixels at 14 + 40 + 256 * 4 = 1078.
    const qint64 pixelOffset =
        kBmpFileHeaderSize + kBmpInfoHeaderSize + (bitfields ? 12 : 0) + table.size() * 4;
    const qint64 fileSize = pixelOffset + stride * image.height();

    QByteArray out;
    out.reserve(fileSize);
    out.append("BM", 2);
    AppendU32(out, static_cast<std::uint32_t>(fileSize));
    AppendU32(out, 0);
    AppendU32(out, static_cast<std::uint32_t>(pixelOffset));
    AppendU32(out, kBmpInfoHeaderSize);
    AppendU32(out, static_cast<std::uint32_t>(image.width()));
    // A positive height declares the rows bottom-up, which the loop at the end has to match.
    AppendU32(out, static_cast<std::uint32_t>(image.height()));
    AppendU16(out, 1);
    AppendU16(out, static_cast<std::uint32_t>(bits));
    AppendU32(out, bitfields ? kBiBitfields : kBiRgb);
    AppendU32(out, static_cast<std::uint32_t>(stride * image.height()));
    AppendU32(out, 0);  // pixels per metre, horizontally and vertically: not known
    AppendU32(out, 0);
    // Records the real number of entries, so a 4-bit image with 10 colours is not taken to have
    // 16. Depths above 8 bits have no table and write 0.
    AppendU32(out, static_cast<std::uint32_t>(table.size()));
    AppendU32(out, 0);
    if (bitfields) {
        for (const std::uint32_t mask : masks) {
            AppendU32(out, mask);
        }
    }
    for (const QRgb color : table) {
        // Clears the alpha that QRgb carries, as the fourth byte of an entry is reserved.
        AppendU32(out, color & 0x00FFFFFFu);
    }
    const qint64 rowsStart = out.size();
    // The zeros also serve as the padding at the end of each row, which WriteRow does not touch.
    out.resize(fileSize, '\0');
    for (int y = 0; y < image.height(); ++y) {
        auto* row =
            reinterpret_cast<uchar*>(out.data() + rowsStart + (image.height() - 1 - y) * stride);
        WriteRow(image, y, bits, masks, row);
    }
    return out;
}
