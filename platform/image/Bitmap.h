#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>

#include "platform/image/Color.h"

// The depth a bitmap came with. It decides how the BMP writer stores the image.
enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

int BitsPerPixel(TPixelFormat format);

// A raster image with the depth, palette and bit masks it came with.
//
// Pixels live in a QImage, which shares them between copies until one of them changes, so
// Assign is cheap and a later change to one bitmap never shows in another. The QImage format
// follows the depth: Indexed8 (colour table = palette) up to 8 bits, RGB32 for 15, 16 and 32
// bits, RGB888 for 24 bits.
class TBitmap {
  public:
    TBitmap() = default;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull() || image_.width() == 0; }
    TPixelFormat PixelFormat() const { return format_; }

    // Copies another bitmap's picture; pixels stay shared until one of the two changes.
    void Assign(const TBitmap& other) { *this = other; }
    // Assigning no image: width and height 0, the depth kept.
    void Clear();

    const QImage& Image() const { return image_; }
    // Takes pixels that already have the layout of `format` (see the class comment).
    void SetImage(QImage image, TPixelFormat format);

    // The 16-bit channel masks (red, green, blue) the pixels were read with.
    const std::array<std::uint32_t, 3>& BitMasks() const { return masks_; }
    void SetBitMasks(const std::array<std::uint32_t, 3>& masks) { masks_ = masks; }

    // The file bytes this bitmap was read from, kept while the pixels are unchanged so that a
    // compressed file can be written back exactly as it was read.
    const QByteArray& SourceBytes() const { return source_; }
    void SetSourceBytes(QByteArray bytes) { source_ = std::move(bytes); }

    // The JPEG file these pixels were decoded from, kept while they are unchanged: the same
    // decoder makes the same pixels from it again, from a fraction of their bytes.
    const QByteArray& JpegFile() const { return jpegFile_; }
    void SetJpegFile(QByteArray file) { jpegFile_ = std::move(file); }

    // Canvas operations. A 32-bit blank bitmap of the given size, all white.
    void SetBlank(int width, int height);
    void FillRect(const QRect& rect, TColor color);
    // Flood fill in the fsBorder style: every pixel reachable from (x, y) without crossing a
    // pixel of `border` takes `fill`.
    void FloodFillBorder(int x, int y, TColor border, TColor fill);

  private:
    void Changing();
    // The pixels are no longer those of the files they were read from.
    void ForgetFiles();

    QImage image_;
    TPixelFormat format_ = TPixelFormat::pf32bit;
    std::array<std::uint32_t, 3> masks_{};
    QByteArray source_;
    QByteArray jpegFile_;
};
