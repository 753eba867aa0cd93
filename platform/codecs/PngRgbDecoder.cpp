/*
 * Decodes 8-bit, non-interlaced RGB and RGBA files into a 32-bit QImage, and returns nothing for
 * other kinds so the caller can use another decoder. DecodeRgbPng inflates all rows into the tail
 * of one buffer, then takes each row through Unfilter into a scratch row and through ExpandRow
 * into the head of the same buffer. Rows must go top to bottom, because a filter may refer to the
 * row above. On success the image takes over the buffer.
 */
#include "platform/codecs/PngRgbDecoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/base/Error.h"
#include "platform/base/LargePages.h"
#include "platform/image/Transparency.h"

namespace {

constexpr int kColourRgb = 2;
constexpr int kColourRgba = 6;

quint32 BigEndian32(const unsigned char* bytes) {
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

[[noreturn]] void Damaged(const char* what) {
    ThrowDamagedPng(QLatin1String(what));
}

// The sizes are 64-bit so that the products of width, height and pixel size are not computed in 32
// bits.
struct TRgbPng {
    qint64 width = 0;
    qint64 height = 0;
    int bytesPerPixel = 0;
};

// The size and pixel width of an 8-bit, non-interlaced RGB or RGBA file.
std::optional<TRgbPng> RgbHeader(const TPngChunks& png) {
    // ReadPngChunks lets only a 13-byte IHDR through, so bytes 0 to 12 can be read without a
    // length check.
    const auto* header = reinterpret_cast<const unsigned char*>(png.header.data());
    const int depth = header[8];
    const int colour = header[9];
    const bool plain = header[10] == 0 && header[11] == 0 && header[12] == 0;
    if (depth != 8 || (colour != kColourRgb && colour != kColourRgba) || !plain) {
        return std::nullopt;
    }
    return TRgbPng{BigEndian32(header), BigEndian32(header + 4), colour == kColourRgb ? 3 : 4};
}

int Paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int toLeft = std::abs(p - left);
    const int toUp = std::abs(p - up);
    const int toUpLeft = std::abs(p - upLeft);
    // Ties go to left, then up, then up-left; another order would restore wrong bytes. Left 50, up
    // 60 and up-left 40 give p = 70 with distances 20, 10 and 30, so up is chosen.
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes a row's filter from `filtered` into `row`; `previous` is the row above, unfiltered.
void Unfilter(int filter, const unsigned char* filtered, unsigned char* row,
              const unsigned char* previous, qint64 length, int bpp) {
    const auto set = [&](qint64 i, int predicted) {
        // The sum wraps at 256, as PNG filtering is defined: 200 + 100 gives 44.
        row[i] = static_cast<unsigned char>(filtered[i] + predicted);
    };
    switch (filter) {
        case 0:
            std::memcpy(row, filtered, static_cast<size_t>(length));
            return;
        case 1:
            for (qint64 i = 0; i < length; ++i) {
                set(i, i < bpp ? 0 : row[i - bpp]);
            }
            return;
        case 2:
            for (qint64 i = 0; i < length; ++i) {
                set(i, previous[i]);
            }
            return;
        case 3:
            // The first pixel has nothing to its left, which counts as zero, so half of the byte
            // above is the whole prediction.
            for (qint64 i = 0; i < bpp; ++i) {
                set(i, previous[i] >> 1);
            }
            // The average is taken on ints, so the sum keeps its ninth bit: (200 + 100) >> 1 is
            // 150.
            for (qint64 i = bpp; i < length; ++i) {
                set(i, (row[i - bpp] + previous[i]) >> 1);
            }
            return;
        case 4:
            // With left and up-left both zero, Paeth comes out as the byte above, so it need not
            // be called.
            for (qint64 i = 0; i < bpp; ++i) {
                set(i, previous[i]);
            }
            for (qint64 i = bpp; i < length; ++i) {
                set(i, Paeth(row[i - bpp], previous[i], previous[i - bpp]));
            }
            return;
        default:
            Damaged("unknown row filter");
    }
}

void ExpandRow(const unsigned char* row, qint64 width, int bpp, QRgb* out) {
    if (bpp == 3) {
        for (qint64 x = 0; x < width; ++x, row += bpp) {
            out[x] = qRgb(row[0], row[1], row[2]);
        }
        return;
    }
    for (qint64 x = 0; x < width; ++x, row += bpp) {
        out[x] = row[3] == 255 ? qRgb(row[0], row[1], row[2])
                               : OverWhite(row[0], row[1], row[2], row[3]);
    }
}

struct TMallocFree {
    void operator()(unsigned char* data) const { std::free(data); }
};

struct TDecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

}  // namespace

std::optional<QImage> DecodeRgbPng(const TPngChunks& chunks, qint64 maxPixels) {
    const std::optional<TRgbPng> png = RgbHeader(chunks);
    if (!png) {
        return std::nullopt;
    }
    // Checked before the sizes below are multiplied out and allocated.
    CheckImageSize(png->width, png->height, maxPixels);
    const int bpp = png->bytesPerPixel;
    const qint64 pixelRow = png->width * bpp;
    const qint64 rawSize = (1 + pixelRow) * png->height;
    const qint64 imageSize = png->width * 4 * png->height;
    // One buffer for both: the inflated rows go to its end and the pixels are written from its
    // start, never reaching a row not yet read, so a large paste faults in its memory once.
    const qint64 bufferSize = std::max(rawSize, imageSize);
    std::unique_ptr<unsigned char, TMallocFree> buffer(
        static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bufferSize))));
    const std::unique_ptr<unsigned char[]> rows(new (std::nothrow) unsigned char[2 * pixelRow]());
    const std::unique_ptr<libdeflate_decompressor, TDecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    if (!buffer || !rows || !inflater) {
        throw EPlatformError(QStringLiteral("Not enough memory to open the image (%1 x %2 pixels)")
                                 .arg(png->width)
                                 .arg(png->height));
    }
    PreferLargePages(buffer.get(), static_cast<size_t>(bufferSize));
    // An RGB image of 100 x 10 pixels has 3010 raw bytes and 4000 image bytes, so `raw` starts at
    // 990. When nine rows are done the pixels end at 3600, and the last raw row starts at 3699.
    unsigned char* raw = buffer.get() + (bufferSize - rawSize);
    const QByteArray compressed = JoinedPixelData(chunks);
    size_t inflated = 0;
    // Given a place to store the size, libdeflate also reports success for data that inflates to
    // less than expected, so the size is compared too. Data that inflates to more fails by itself.
    if (libdeflate_zlib_decompress(inflater.get(), compressed.constData(),
                                   static_cast<size_t>(compressed.size()), raw,
                                   static_cast<size_t>(rawSize), &inflated) != LIBDEFLATE_SUCCESS ||
        inflated != static_cast<size_t>(rawSize)) {
        Damaged("compressed pixels");
    }
    unsigned char* previous = rows.get();  // zeros above the first row
    unsigned char* current = rows.get() + pixelRow;
    auto* pixels = reinterpret_cast<QRgb*>(buffer.get());
    for (qint64 y = 0; y < png->height; ++y, raw += 1 + pixelRow) {
        // The first byte of each raw row is its filter type. The restored bytes stay in a scratch
        // row because the next row's filter needs them as they were before ExpandRow flattened any
        // alpha.
        Unfilter(raw[0], raw + 1, current, previous, pixelRow, bpp);
        ExpandRow(current, png->width, bpp, pixels + y * png->width);
        std::swap(previous, current);
    }
    unsigned char* data = buffer.get();
    QImage image(
        data, static_cast<int>(png->width), static_cast<int>(png->height),
        static_cast<qsizetype>(png->width * 4), QImage::Format_RGB32,
        [](void* pixels) { std::free(pixels); }, data);
    // A null image never calls the clean-up: the buffer stays ours to free.
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("Image is too wide to open (%1 x %2 pixels)")
                                 .arg(png->width)
                                 .arg(png->height));
    }
    // The image frees the buffer from now on.
    buffer.release();
    return image;
}
