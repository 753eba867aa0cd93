/*
 * Writes a picture as a checksummed record and reads it back. A bitmap that still has its JPEG
 * file is stored as that file; any other gets a header followed by its pixels in strips of rows,
 * each stored as left differences, packed by the deflater and preceded by its packed size. Reading
 * checks the checksum, tells the two kinds apart by their tag and reverses the steps. Strip
 * heights are not stored: writer and reader both derive them from the image through StripRows, so
 * its result must stay the same for existing records to be readable.
 */
#include "clips/ImageRecord.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "clips/LeftDifferences.h"
#include "clips/RecordChecks.h"
#include "clips/StripDeflater.h"
#include "platform/base/Error.h"
#include "platform/base/LittleEndian.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/image/ImageLimits.h"

namespace {

constexpr char kTag[] = "VistrelImage1";
// A picture decoded from a JPEG file is kept as that file: a tenth of its pixels' bytes, so a
// drop of many photographs reaches the disk in time on a busy machine.
constexpr char kJpegTag[] = "VistrelJpeg1";
constexpr char kWhat[] = "image record";
// Rows are deflated in strips of about this many bytes, so the writer's buffers stay small
// beside a large picture.
constexpr qint64 kStripBytes = qint64(4) << 20;
struct TDecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The bytes of a row that carry pixels; QImage's padding at the end of a row carries none.
qint64 RowBytes(const QImage& image) {
    // Rounded up to whole bytes: a 1-bit row of 10 pixels takes 2 bytes. A 24-bit row of 5 pixels
    // takes 15, while QImage keeps 16 for it.
    return (qint64(image.width()) * image.depth() + 7) / 8;
}

// The bytes of a pixel, each stored as its difference from the pixel to its left.
qint64 PixelStride(const QImage& image) {
    // A 32-bit pixel gives 4. Below 8 bits the division gives 0, so the stride is raised to 1 and
    // each byte is compared with the one before it.
    return std::max(1, image.depth() / 8);
}

// A 32-bit picture 6000 wide has rows of 24000 bytes, so a strip takes 174 of them, and 4000 rows
// make 23 strips, the last of 172. A row longer than a strip still gets a strip of its own, and
// the inner maximum avoids dividing by zero for an image without width.
int StripRows(const QImage& image) {
    return static_cast<int>(
        std::max<qint64>(1, kStripBytes / std::max<qint64>(1, RowBytes(image))));
}

// DecodeImageRecord reads these fields in this order. Formats are stored as their enum numbers, so
// renumbering TPixelFormat would change the meaning of existing records. An image without a color
// table stores a count of 0.
QByteArray Header(const TBitmap& bitmap) {
    const QImage& image = bitmap.Image();
    QByteArray record(kTag);
    AppendU32(record, static_cast<std::uint32_t>(image.width()));
    AppendU32(record, static_cast<std::uint32_t>(image.height()));
    AppendU32(record, static_cast<std::uint32_t>(image.format()));
    AppendU32(record, static_cast<std::uint32_t>(bitmap.PixelFormat()));
    for (const std::uint32_t mask : bitmap.BitMasks()) {
        AppendU32(record, mask);
    }
    const QList<QRgb> colors = image.colorTable();
    AppendU32(record, static_cast<std::uint32_t>(colors.size()));
    for (const QRgb color : colors) {
        AppendU32(record, color);
    }
    AppendU32(record, static_cast<std::uint32_t>(bitmap.SourceBytes().size()));
    record.append(bitmap.SourceBytes());
    return record;
}

void WritePixels(TChecksummedSink& record, const QImage& image, const TLate& late) {
    TStripDeflater deflater;
    const qint64 rowBytes = RowBytes(image);
    const qint64 stride = PixelStride(image);
    const int stripRows = StripRows(image);
    std::vector<unsigned char> strip;
    for (int top = 0; top < image.height(); top += stripRows) {
        // The last strip is usually shorter; ReadPixels computes the same number of rows.
        const int rows = std::min(stripRows, image.height() - top);
        strip.resize(static_cast<size_t>(rowBytes * rows));
        for (int y = 0; y < rows; ++y) {
            LeftDifferences(image.constScanLine(top + y), rowBytes, stride,
                            strip.data() + rowBytes * y);
        }
        // `late` gets the share of rows already written, 0 for the first strip and 174 / 4000 =
        // 0.0435 for the second in the example above. It is asked again for each strip, so one
        // record may mix stored and deflated strips; the reader unpacks both with the same call.
        const QByteArrayView packed = late && late(double(top) / image.height())
                                          ? deflater.Store(strip)
                                          : deflater.Deflate(strip);
        QByteArray field;
        AppendU32(field, static_cast<std::uint32_t>(packed.size()));
        record.Write(field);
        record.Write(packed);
    }
}

// The sizes come from the record, so the image is allocated under `maxPixels` before any strip is
// unpacked. An error raised by `beforeStrip` ends the reading between two strips.
QImage ReadPixels(TRecordReader& reader, qint64 width, qint64 height, QImage::Format format,
                  qint64 maxPixels, const std::function<void()>& beforeStrip) {
    QImage image = AllocateImage(width, height, format, maxPixels);
    const std::unique_ptr<libdeflate_decompressor, TDecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) {
        throw EPlatformError(QStringLiteral("Not enough memory to read the image"));
    }
    const qint64 rowBytes = RowBytes(image);
    const qint64 stride = PixelStride(image);
    const int stripRows = StripRows(image);
    // Rows without padding take a strip straight into the picture, and their sums in place.
    const bool unpadded = rowBytes == image.bytesPerLine();
    std::vector<unsigned char> strip;
    for (int top = 0; top < image.height(); top += stripRows) {
        if (beforeStrip) {
            beforeStrip();
        }
        const int rows = std::min(stripRows, image.height() - top);
        const auto size = static_cast<size_t>(rowBytes * rows);
        if (!unpadded) {
            strip.resize(size);
        }
        // Where rows have padding, the strip is unpacked into a buffer first, because the packed
        // rows follow each other without gaps.
        unsigned char* out = unpadded ? image.scanLine(top) : strip.data();
        const QByteArrayView packed = reader.View(reader.U32());
        // Without a place for the actual size, anything short of filling the strip fails.
        if (libdeflate_deflate_decompress(decompressor.get(), packed.data(),
                                          static_cast<size_t>(packed.size()), out, size,
                                          nullptr) != LIBDEFLATE_SUCCESS) {
            // A strip that would unpack to more than `size` ends here as well, since the output is
            // limited to that many bytes.
            throw EPlatformError(QStringLiteral("The image record is damaged"));
        }
        for (int y = 0; y < rows; ++y) {
            // For unpadded rows the source and the target are the same memory, so
            // UndoLeftDifferences has to work in place.
            UndoLeftDifferences(out + rowBytes * y, rowBytes, stride, image.scanLine(top + y));
        }
    }
    return image;
}

void WriteJpegRecord(const QByteArray& file, const TByteSink& write) {
    TChecksummedSink record(write);
    QByteArray header(kJpegTag);
    // The length comes before the file so that the reader can take exactly these bytes and then
    // expect the end.
    AppendU32(header, static_cast<std::uint32_t>(file.size()));
    record.Write(header);
    record.Write(file);
    record.Finish();
}

TBitmap ReadJpegRecord(TRecordReader& reader, qint64 maxPixels) {
    reader.ExpectTag(kJpegTag);
    const QByteArray file = reader.Bytes(reader.U32());
    reader.ExpectEnd();
    try {
        return DecodeJpeg(file, maxPixels);
    } catch (const EPlatformError&) {
        // Whatever made the decoder fail, including a picture beyond its limit, is reported as a
        // damaged record, since the user has no JPEG file to look at here.
        throw EPlatformError(QStringLiteral("The image record is damaged"));
    }
}

}  // namespace

void WriteImageRecord(const TBitmap& image, const TByteSink& write, const TLate& late) {
    // The JPEG form is written without touching the pixels, and `late` plays no part in it.
    if (!image.JpegFile().isEmpty()) {
        WriteJpegRecord(image.JpegFile(), write);
        return;
    }
    TChecksummedSink record(write);
    record.Write(Header(image));
    WritePixels(record, image.Image(), late);
    record.Finish();
}

QByteArray EncodeImageRecord(const TBitmap& image) {
    QByteArray record;
    WriteImageRecord(image, [&record](QByteArrayView bytes) { record.append(bytes); });
    return record;
}

TBitmap DecodeImageRecord(const QByteArray& record, qint64 maxPixels,
                          const std::function<void()>& beforeStrip) {
    // Nothing is parsed until the checksum holds, and `body` leaves the checksum out, so ExpectEnd
    // can demand that the fields use up all of it.
    const QByteArrayView body = CheckedBody(record, kWhat);
    TRecordReader reader(body, kWhat);
    if (body.startsWith(kJpegTag)) {
        return ReadJpegRecord(reader, maxPixels);
    }
    reader.ExpectTag(kTag);
    const std::uint32_t width = reader.U32();
    const std::uint32_t height = reader.U32();
    const std::uint32_t format = reader.U32();
    const std::uint32_t depth = reader.U32();
    std::array<std::uint32_t, 3> masks{};
    for (std::uint32_t& mask : masks) {
        mask = reader.U32();
    }
    const std::uint32_t colorCount = reader.U32();
    // These numbers are cast to enums and used as a loop count below, so they are checked first.
    // Format_Invalid and NImageFormats are the ends of QImage's range and not formats themselves,
    // and an indexed image has at most 256 colors.
    if (format == QImage::Format_Invalid || format >= QImage::NImageFormats ||
        depth > static_cast<std::uint32_t>(TPixelFormat::pf32bit) || colorCount > 256) {
        throw EPlatformError(QStringLiteral("The image record is damaged"));
    }
    QList<QRgb> colors;
    for (std::uint32_t k = 0; k < colorCount; ++k) {
        colors.append(reader.U32());
    }
    QByteArray source = reader.Bytes(reader.U32());
    QImage image = ReadPixels(reader, width, height, static_cast<QImage::Format>(format), maxPixels,
                              beforeStrip);
    reader.ExpectEnd();
    // The colors are read before the pixels but can only be set once the image exists. An empty
    // list means the picture had no table.
    if (!colors.isEmpty()) {
        image.setColorTable(colors);
    }
    TBitmap bitmap;
    bitmap.SetImage(std::move(image), static_cast<TPixelFormat>(depth));
    bitmap.SetBitMasks(masks);
    bitmap.SetSourceBytes(std::move(source));
    return bitmap;
}
