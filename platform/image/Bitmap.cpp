#include "platform/image/Bitmap.h"

#include <QPainter>
#include <vector>

namespace {

// Whether no pixel of a 32-bit image has the colour, its alpha byte aside.
bool NoPixelOf(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] | 0xFF000000u) == colour) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int BitsPerPixel(TPixelFormat format) {
    switch (format) {
        case TPixelFormat::pf1bit:
            return 1;
        case TPixelFormat::pf4bit:
            return 4;
        case TPixelFormat::pf8bit:
            return 8;
        case TPixelFormat::pf15bit:
            return 16;
        case TPixelFormat::pf16bit:
            return 16;
        case TPixelFormat::pf24bit:
            return 24;
        case TPixelFormat::pf32bit:
            return 32;
    }
    return 32;
}

void TBitmap::Clear() {
    image_ = QImage();
    ForgetFiles();
}

void TBitmap::SetImage(QImage image, TPixelFormat format) {
    image_ = std::move(image);
    format_ = format;
    ForgetFiles();
}

void TBitmap::ForgetFiles() {
    source_.clear();
    jpegFile_.clear();
}

void TBitmap::Changing() {
    ForgetFiles();
    // A canvas draws in true colour, as a device-dependent bitmap does.
    if (image_.format() != QImage::Format_RGB32) {
        image_ = image_.convertToFormat(QImage::Format_RGB32);
        format_ = TPixelFormat::pf32bit;
    }
}

void TBitmap::SetBlank(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(Qt::white);
    format_ = TPixelFormat::pf32bit;
    ForgetFiles();
}

void TBitmap::FillRect(const QRect& rect, TColor color) {
    if (Empty()) {
        return;
    }
    Changing();
    QPainter painter(&image_);
    painter.fillRect(rect, ToQColor(color));
}

void TBitmap::FloodFillBorder(int x, int y, TColor border, TColor fill) {
    if (Empty() || !image_.rect().contains(x, y)) {
        return;
    }
    Changing();
    const QRgb borderRgb = ToQColor(border).rgb() | 0xFF000000u;
    const QRgb fillRgb = ToQColor(fill).rgb() | 0xFF000000u;
    if (NoPixelOf(image_, borderRgb)) {
        // Nothing bounds the fill: every pixel is reached.
        image_.fill(fillRgb);
        return;
    }
    const int width = image_.width();
    const int height = image_.height();
    // Changing() has detached the pixels: rows are addressed directly from here on, since
    // scanLine() checks for sharing on every call and the fill touches each pixel several times.
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto pixel = [&](int px, int py) -> QRgb& {
        return reinterpret_cast<QRgb*>(bits + py * stride)[px];
    };
    // Visited pixels are tracked apart from their colour, so a region already in the fill colour
    // is still crossed, as the border style asks.
    std::vector<bool> filled(static_cast<std::size_t>(width) * height, false);
    auto fillable = [&](int px, int py) {
        return !filled[static_cast<std::size_t>(py) * width + px] &&
               (pixel(px, py) | 0xFF000000u) != borderRgb;
    };
    if (!fillable(x, y)) {
        return;
    }
    // Scanline fill with an explicit stack: no recursion depth to overflow on a large image.
    std::vector<QPoint> seeds{QPoint(x, y)};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        const int py = seed.y();
        if (!fillable(seed.x(), py)) {
            continue;
        }
        int left = seed.x();
        while (left > 0 && fillable(left - 1, py)) {
            --left;
        }
        int right = seed.x();
        while (right + 1 < width && fillable(right + 1, py)) {
            ++right;
        }
        for (int px = left; px <= right; ++px) {
            pixel(px, py) = fillRgb;
            filled[static_cast<std::size_t>(py) * width + px] = true;
        }
        for (const int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= height) {
                continue;
            }
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool open = fillable(px, ny);
                if (open && !inRun) {
                    seeds.emplace_back(px, ny);
                }
                inRun = open;
            }
        }
    }
}
