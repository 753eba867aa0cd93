/*
 * Turns a picture into an uncompressed PNG or a 24-bit BMP, or passes on finished bytes, a piece
 * at a time. Read copies from part_ and, when that is used up, has the subclass's MakePart produce
 * the next piece, so each subclass keeps its own place: header first, then blocks or rows, then
 * the PNG's tail. Read stops at the size the constructor worked out beforehand, so the size
 * formulas and the bytes really made must agree exactly. Pixels arrive through CopyPixels one row
 * at a time.
 */
#include "platform/clipboard/CopyEncoding.h"

#include <libdeflate.h>

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/base/Error.h"
#include "platform/clipboard/CopyPixels.h"

namespace {

// Stored deflate blocks hold at most this many bytes each.
constexpr qsizetype kStoredBlockBytes = 65535;
constexpr qsizetype kPngHeadBytes = 8 + 25 + 8 + 2;  // signature, IHDR, IDAT's length and type,
                                                     // zlib's header
constexpr qsizetype kPngTailBytes = 4 + 4 + 12;      // Adler-32, IDAT's CRC, IEND
constexpr qsizetype kBmpHeadBytes = 14 + 40;

void PutBig32(char* at, quint32 value) {
    qToBigEndian(value, at);
}

void PutLittle16(char* at, quint16 value) {
    qToLittleEndian(value, at);
}

void PutLittle32(char* at, quint32 value) {
    qToLittleEndian(value, at);
}

// The returned pointer holds only until the part grows again, since resizing may move the buffer.
char* Grow(std::vector<char>& part, std::size_t length) {
    const std::size_t at = part.size();
    part.resize(at + length);
    return part.data() + at;
}

// Pixels as bytes: each writes four bytes and moves on by the pixel's size, so the row's buffer
// has one byte to spare after the last pixel of three.
void PutRgb(const QRgb* in, int width, char* out) {
    for (int x = 0; x < width; ++x, out += 3) {
        // The shift drops alpha and leaves a zero last: 0xFF102030 becomes 0x10203000, written 10
        // 20 30 00, and the next pixel overwrites the 00.
        PutBig32(out, in[x] << 8);
    }
}

void PutRgba(const QRgb* in, int width, char* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        // Rotating moves alpha behind the colours: 0x80102030 becomes 0x10203080, written 10 20 30
        // 80.
        PutBig32(out, std::rotl(in[x], 8));
    }
}

void PutBgr(const QRgb* in, int width, char* out) {
    for (int x = 0; x < width; ++x, out += 3) {
        // Little-endian order gives blue, green, red, then alpha, which the next pixel overwrites;
        // after the last pixel the caller must clear it.
        PutLittle32(out, in[x]);
    }
}

// A PNG of 8 bits a channel, RGB or, when the image has an alpha channel, RGBA, the rows
// unfiltered in stored deflate blocks, in one IDAT chunk whose CRC and Adler-32 are summed as
// the bytes are made.
class StoredPngStream final : public CopyStream {
  public:
    // rowAt_ starts at the row's end, so the first FillPayload makes row 0 before it copies
    // anything.
    explicit StoredPngStream(const QImage& image)
        : CopyStream(SizeOf(image)),
          pixels_(image),
          rowBytes_(RowBytes(image)),
          payloadLeft_(rowBytes_ * image.height()),
          row_(std::size_t(rowBytes_) + 1),
          rowAt_(rowBytes_) {}

  protected:
    void MakePart(std::vector<char>& part) override {
        if (!headed_) {
            MakeHead(part);
        } else if (payloadLeft_ > 0) {
            MakeBlock(part);
        } else {
            MakeTail(part);
        }
    }

  private:
    static qsizetype RowBytes(const QImage& image) {
        return 1 + qsizetype(image.width()) * (image.hasAlphaChannel() ? 4 : 3);
    }

    static qsizetype SizeOf(const QImage& image) {
        const qsizetype payload = RowBytes(image) * image.height();
        // Rounds up to whole blocks. An RGB picture of 200 x 200 has 601 * 200 = 120200 payload
        // bytes, so 2 blocks, and 43 + 10 + 120200 + 20 = 120273 bytes in all.
        const qsizetype blocks = (payload + kStoredBlockBytes - 1) / kStoredBlockBytes;
        return kPngHeadBytes + blocks * 5 + payload + kPngTailBytes;
    }

    void MakeHead(std::vector<char>& part) {
        char* at = Grow(part, kPngHeadBytes);
        std::memcpy(at, "\x89PNG\r\n\x1A\n", 8);
        PutBig32(at + 8, 13);
        std::memcpy(at + 12, "IHDR", 4);
        PutBig32(at + 16, quint32(pixels_.Width()));
        PutBig32(at + 20, quint32(pixels_.Height()));
        const char depthAndKind[5] = {8, static_cast<char>(pixels_.HasAlpha() ? 6 : 2), 0, 0, 0};
        std::memcpy(at + 24, depthAndKind, 5);
        // A chunk's CRC covers its type and data but not its length: here 4 + 13 bytes.
        PutBig32(at + 29, libdeflate_crc32(0, at + 12, 17));
        // What lies between head and tail, plus zlib's two header bytes and the Adler-32, which
        // those two constants count but which belong to IDAT's data.
        PutBig32(at + 33, quint32(Size() - kPngHeadBytes - kPngTailBytes + 2 + 4));
        std::memcpy(at + 37, "IDAT", 4);
        // zlib's header: deflate with a 32 KiB window, the fastest level, no dictionary.
        at[41] = 0x78;
        at[42] = 0x01;
        crc_ = libdeflate_crc32(0, at + 37, 6);
        headed_ = true;
    }

    void MakeBlock(std::vector<char>& part) {
        const qsizetype length = std::min(payloadLeft_, kStoredBlockBytes);
        payloadLeft_ -= length;
        char* at = Grow(part, 5 + std::size_t(length));
        // payloadLeft_ is already reduced here, so just the last block gets the final bit; the
        // zero type bits mean stored.
        at[0] = payloadLeft_ == 0 ? 1 : 0;
        PutLittle16(at + 1, quint16(length));
        // Deflate wants the length's complement as a check: 54665 is 0xD589, so 0x2A76 follows it.
        PutLittle16(at + 3, quint16(~length));
        FillPayload(at + 5, length);
        // Adler-32 sums the uncompressed rows alone, while the chunk's CRC also takes in the five
        // bytes of block header.
        adler_ = libdeflate_adler32(adler_, at + 5, std::size_t(length));
        crc_ = libdeflate_crc32(crc_, at, 5 + std::size_t(length));
    }

    void MakeTail(std::vector<char>& part) {
        char* at = Grow(part, kPngTailBytes);
        PutBig32(at, adler_);
        // The Adler-32 is still IDAT data, so it must be written before the CRC is finished over
        // it.
        PutBig32(at + 4, libdeflate_crc32(crc_, at, 4));
        std::memcpy(at + 8, "\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    }

    // The next bytes of the rows, each behind its filter type (0, none).
    void FillPayload(char* to, qsizetype length) {
        while (length > 0) {
            if (rowAt_ == rowBytes_) {
                MakeRow();
            }
            // Rows and blocks end at different places: a row cut off by a full block goes on from
            // rowAt_ in the next one.
            const qsizetype taken = std::min(length, rowBytes_ - rowAt_);
            std::memcpy(to, row_.data() + rowAt_, std::size_t(taken));
            to += taken;
            rowAt_ += taken;
            length -= taken;
        }
    }

    void MakeRow() {
        row_[0] = 0;
        const QRgb* in = pixels_.Row(y_++);
        (pixels_.HasAlpha() ? PutRgba : PutRgb)(in, pixels_.Width(), row_.data() + 1);
        rowAt_ = 0;
    }

    CopyPixels pixels_;
    qsizetype rowBytes_;
    qsizetype payloadLeft_;
    std::vector<char> row_;
    qsizetype rowAt_;
    int y_ = 0;
    bool headed_ = false;
    quint32 crc_ = 0;
    // Adler-32 starts from 1, not 0.
    quint32 adler_ = 1;
};

// A BMP of 24 bits a pixel, rows bottom-up, any alpha channel left out, as Qt's own writer
// makes it.
class BmpStream final : public CopyStream {
  public:
    explicit BmpStream(const QImage& image)
        : CopyStream(kBmpHeadBytes + RowBytes(image) * image.height()),
          pixels_(image),
          rowBytes_(RowBytes(image)),
          y_(image.height()),
          dotsPerMeterX_(image.dotsPerMeterX()),
          dotsPerMeterY_(image.dotsPerMeterY()) {}

  protected:
    void MakePart(std::vector<char>& part) override {
        if (!headed_) {
            MakeHead(part);
        } else {
            MakeRow(part);
        }
    }

  private:
    static qsizetype RowBytes(const QImage& image) {
        // BMP rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16, width 4
        // takes 12.
        return (qsizetype(image.width()) * 3 + 3) & ~qsizetype(3);
    }

    void MakeHead(std::vector<char>& part) {
        char* at = Grow(part, kBmpHeadBytes);
        // Fields not written below stay zero, among them the compression, where zero means plain
        // pixels.
        std::memset(at, 0, kBmpHeadBytes);
        std::memcpy(at, "BM", 2);
        PutLittle32(at + 2, quint32(Size()));
        PutLittle32(at + 10, quint32(kBmpHeadBytes));
        PutLittle32(at + 14, 40);
        PutLittle32(at + 18, quint32(pixels_.Width()));
        // A positive height declares the rows bottom-up, which is why MakeRow counts y_ down from
        // the height.
        PutLittle32(at + 22, quint32(pixels_.Height()));
        PutLittle16(at + 26, 1);
        PutLittle16(at + 28, 24);
        PutLittle32(at + 34, quint32(Size() - kBmpHeadBytes));
        PutLittle32(at + 38, quint32(dotsPerMeterX_));
        PutLittle32(at + 42, quint32(dotsPerMeterY_));
        headed_ = true;
    }

    void MakeRow(std::vector<char>& part) {
        const qsizetype pixelBytes = qsizetype(pixels_.Width()) * 3;
        // PutBgr writes one byte past the last pixel. At width 4 the row has no padding to take
        // it, so the part is made 13 bytes long and then cut back to 12.
        char* at = Grow(part, std::size_t(std::max(rowBytes_, pixelBytes + 1)));
        PutBgr(pixels_.Row(--y_), pixels_.Width(), at);
        part.resize(std::size_t(rowBytes_));
        // Clears the padding, where the last pixel's alpha byte may have landed.
        std::fill(part.begin() + pixelBytes, part.end(), 0);
    }

    CopyPixels pixels_;
    qsizetype rowBytes_;
    int y_;
    int dotsPerMeterX_;
    int dotsPerMeterY_;
    bool headed_ = false;
};

// Bytes made already, handed over in pieces of the size a stored deflate block holds.
class BytesStream : public CopyStream {
  public:
    explicit BytesStream(QByteArray bytes) : CopyStream(bytes.size()), bytes_(std::move(bytes)) {}

  protected:
    void MakePart(std::vector<char>& part) override {
        const qsizetype length = std::min(kStoredBlockBytes, bytes_.size() - at_);
        part.assign(bytes_.constData() + at_, bytes_.constData() + at_ + length);
        at_ += length;
    }

  private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

}  // namespace

// A part left half read stays for the next call, so readers may ask for any length. Each MakePart
// must add at least one byte while bytes remain, or this loop would not end.
qsizetype CopyStream::Read(char* to, qsizetype length) {
    qsizetype done = 0;
    while (done < length && made_ < size_) {
        if (partRead_ == part_.size()) {
            part_.clear();
            partRead_ = 0;
            MakePart(part_);
        }
        const qsizetype taken = std::min(length - done, qsizetype(part_.size() - partRead_));
        std::memcpy(to + done, part_.data() + partRead_, std::size_t(taken));
        partRead_ += std::size_t(taken);
        done += taken;
        made_ += taken;
    }
    return done;
}

std::unique_ptr<CopyStream> MakeCopyStream(const QImage& image, TCopyFormat format) {
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("There is no picture to copy"));
    }
    if (format == TCopyFormat::Png) {
        return std::make_unique<StoredPngStream>(image);
    }
    return std::make_unique<BmpStream>(image);
}

std::unique_ptr<CopyStream> MakeBytesStream(QByteArray bytes) {
    return std::make_unique<BytesStream>(std::move(bytes));
}

QByteArray EncodeForCopy(const QImage& image, TCopyFormat format) {
    const std::unique_ptr<CopyStream> stream = MakeCopyStream(image, format);
    QByteArray bytes(stream->Size(), Qt::Uninitialized);
    // One call fills the whole uninitialized buffer, as Read falls short only when the stream runs
    // out.
    stream->Read(bytes.data(), bytes.size());
    return bytes;
}
