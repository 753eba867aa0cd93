#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>
#include <vector>

enum class TCopyFormat { Png, Bmp };

// The types a copy is offered as, in the order of preference, and the format of their bytes.
// Qt programs ask for their own type, which Qt serves as PNG.
struct TCopyType {
    const char* name;
    TCopyFormat format;
};
inline constexpr TCopyType kCopyTypes[] = {{"image/png", TCopyFormat::Png},
                                           {"application/x-qt-image", TCopyFormat::Png},
                                           {"image/bmp", TCopyFormat::Bmp}};

// An image's bytes in a copy format, made piece by piece as a reader takes them: the first piece
// of a large picture can go out at once, and no whole encoded copy is ever held. The pixels are
// stored as they are (PNG without compression, 24-bit BMP), for the bytes are handed over at
// once, not kept: even the fastest real compression takes longer to make than the stored bytes
// take to reach the reader (the copy-out benchmark).
class CopyStream {
  public:
    virtual ~CopyStream() = default;
    CopyStream(const CopyStream&) = delete;
    CopyStream& operator=(const CopyStream&) = delete;

    // The length of the whole, known before any of it is made.
    qsizetype Size() const { return size_; }
    qsizetype Remaining() const { return size_ - made_; }
    // Writes the next bytes to `to`, `length` of them or as many as remain; returns how many.
    // Throws the platform's error when the memory for a converted row cannot be had.
    qsizetype Read(char* to, qsizetype length);

  protected:
    explicit CopyStream(qsizetype size) : size_(size) {}
    // Makes the next part of the bytes (a header, a block, a row) in `part`, which comes empty;
    // called only while bytes remain.
    virtual void MakePart(std::vector<char>& part) = 0;

  private:
    qsizetype size_;
    qsizetype made_ = 0;
    std::vector<char> part_;
    std::size_t partRead_ = 0;
};

// Throws the platform's error for a null image.
std::unique_ptr<CopyStream> MakeCopyStream(const QImage& image, TCopyFormat format);

// Bytes made already (a dragged picture's PNG), handed over the same way.
std::unique_ptr<CopyStream> MakeBytesStream(QByteArray bytes);

// The whole of the bytes at once, for a picture small enough to go in one piece, and for other
// owners offering the same bytes.
QByteArray EncodeForCopy(const QImage& image, TCopyFormat format);
