/*
 * Builds a PNG file in one buffer sized for the worst case and cuts it to length at the end.
 * EncodePng converts the image, lays out its rows behind filter bytes, then writes the signature,
 * IHDR, a single IDAT and IEND, deflating straight into the IDAT's place. A chunk's type and data
 * must be written before CloseChunk runs, since it computes the CRC from them.
 */
#include "platform/codecs/PngEncoder.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>

#include "platform/base/Error.h"

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr qsizetype kIdatData = 8 + 25 + 8;  // signature, IHDR chunk, IDAT's length and type

void PutBigEndian(char* at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// Writes a chunk's length and the CRC over its type and data, which lie between them.
void CloseChunk(char* start, quint32 length) {
    PutBigEndian(start, length);
    PutBigEndian(start + 8 + length, libdeflate_crc32(0, start + 4, 4 + length));
}

// The rows as PNG filters them, each behind its filter type (0, none).
QByteArray UnfilteredRows(const QImage& image, qsizetype rowBytes) {
    QByteArray rows((rowBytes + 1) * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y) {
        char* row = rows.data() + y * (rowBytes + 1);
        row[0] = 0;
        // Only rowBytes are copied, since QImage pads its rows to four bytes: an RGB row 5 pixels
        // wide holds 15 bytes but takes 16.
        std::memcpy(row + 1, image.constScanLine(y), static_cast<size_t>(rowBytes));
    }
    return rows;
}

}  // namespace

QByteArray EncodePng(const QImage& source, int level) {
    const bool alpha = source.hasAlphaChannel();
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // Qt reports a failed allocation with a null image.
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("Not enough memory to encode the image"));
    }
    const QByteArray rows = UnfilteredRows(image, qsizetype(image.width()) * (alpha ? 4 : 3));
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> deflater(
        libdeflate_alloc_compressor(level), &libdeflate_free_compressor);
    if (!deflater) {
        throw EPlatformError(QStringLiteral("Not enough memory to encode the image"));
    }
    const size_t bound = libdeflate_zlib_compress_bound(deflater.get(), size_t(rows.size()));
    QByteArray file(kIdatData + qsizetype(bound) + 4 + 12, Qt::Uninitialized);
    char* at = file.data();
    std::memcpy(at, kSignature, 8);
    std::memcpy(at + 12, "IHDR", 4);
    PutBigEndian(at + 16, quint32(image.width()));
    PutBigEndian(at + 20, quint32(image.height()));
    // Bit depth 8, colour type 6 for RGBA or 2 for RGB, then zeros for the compression, filter and
    // interlace methods.
    const char depthAndKind[5] = {8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    std::memcpy(at + 24, depthAndKind, 5);
    CloseChunk(at + 8, 13);
    std::memcpy(at + 37, "IDAT", 4);
    const size_t deflated = libdeflate_zlib_compress(deflater.get(), rows.constData(),
                                                     size_t(rows.size()), at + kIdatData, bound);
    CloseChunk(at + 33, quint32(deflated));
    // Just past the IDAT's CRC: with 100 deflated bytes this is 41 + 100 + 4 = 145, and the 12
    // bytes of IEND bring the file to 157.
    char* end = at + kIdatData + deflated + 4;
    std::memcpy(end + 4, "IEND", 4);
    CloseChunk(end, 0);
    file.resize(kIdatData + qsizetype(deflated) + 4 + 12);
    return file;
}
