/*
 * Expands run-length coded palette indices straight into the bytes of an 8-bit image. The main
 * loop reads pairs of bytes: a count above 0 repeats the value, and a count of 0 turns the value
 * into an end of line, an end of bitmap, a jump or the length of a literal stretch. Input goes
 * through one checked read and pixels through one checked write, which share the current position
 * in the stream and in the image.
 */
#include "platform/codecs/BmpRle.h"

#include "platform/base/Error.h"

namespace {

// Walks the stream; rows count from the bottom of the image, as the file stores them.
class TRleDecoder {
  public:
    // Keeps raw pointers into the file and the image, so both have to outlive the decoder.
    TRleDecoder(const QByteArray& file, const TBmpLayout& layout, QImage& image)
        : data_(reinterpret_cast<const unsigned char*>(file.constData())),
          pos_(layout.pixelOffset),
          end_(file.size()),
          nibbles_(layout.compression == kBiRle4),
          paletteSize_(layout.palette.size()),
          bits_(image.bits()),
          bytesPerLine_(image.bytesPerLine()),
          width_(image.width()),
          height_(image.height()) {}

    void Run() {
        while (true) {
            const int count = Next();
            const int value = Next();
            if (count > 0) {
                for (int i = 0; i < count; ++i) {
                    // A 4-bit run alternates between two indices, high half first: count 5 with
                    // value 0x12 gives 1, 2, 1, 2, 1.
                    Put(nibbles_ ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
                }
            } else if (value == 0) {
                x_ = 0;
                // After the top row y_ equals the height, which is accepted as long as no pixel
                // follows.
                ++y_;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                x_ += Next();
                y_ += Next();
                // A jump goes only right and up. Landing exactly on the edge is allowed, as Put
                // refuses any pixel there.
                if (x_ > width_ || y_ > height_) {
                    Invalid();
                }
            } else {
                Absolute(value);
            }
        }
    }

  private:
    [[noreturn]] static void Invalid() { throw EPlatformError(InvalidBitmapMessage()); }

    // A stream that ends before its end-of-bitmap marker is a truncated file.
    int Next() {
        if (pos_ >= end_) {
            Invalid();
        }
        return data_[pos_++];
    }

    void Absolute(int count) {
        // Five 4-bit indices take 3 bytes, and the low half of the last is filler. As 3 is odd,
        // one padding byte follows.
        const int byteCount = nibbles_ ? (count + 1) / 2 : count;
        for (int i = 0; i < byteCount; ++i) {
            const int byte = Next();
            if (!nibbles_) {
                Put(byte);
                continue;
            }
            Put(byte >> 4);
            if (2 * i + 1 < count) {
                Put(byte & 0x0F);
            }
        }
        // Absolute runs are padded to a 16-bit boundary.
        if (byteCount % 2 != 0) {
            Next();
        }
    }

    void Put(int index) {
        // A run that is too long for its row is an error and does not wrap onto the next one.
        if (x_ >= width_ || y_ >= height_ || index >= paletteSize_) {
            Invalid();
        }
        bits_[(height_ - 1 - y_) * bytesPerLine_ + x_++] = static_cast<uchar>(index);
    }

    const unsigned char* data_;
    qint64 pos_;
    qint64 end_;
    bool nibbles_;
    qsizetype paletteSize_;
    uchar* bits_;
    qsizetype bytesPerLine_;
    int width_;
    int height_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace

void DecodeRle(const QByteArray& file, const TBmpLayout& layout, QImage& image) {
    TRleDecoder(file, layout, image).Run();
}
