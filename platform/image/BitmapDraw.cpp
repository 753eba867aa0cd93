/*
 * Makes new bitmaps by stretching, tiling or sampling down existing ones, which stay unchanged.
 * Each new QImage goes to SetImage with the depth that matches its format. Stretching and tiling
 * check the target size first and throw when it is refused or memory for the result cannot be had.
 */
#include "platform/image/BitmapDraw.h"

#include <QPainter>
#include <algorithm>

#include "platform/base/Error.h"
#include "platform/image/ImageLimits.h"

namespace {

// QImage reports a failed allocation with a null image rather than an exception.
QImage Allocated(QImage image, qint64 width, qint64 height) {
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels")
                                 .arg(width)
                                 .arg(height));
    }
    return image;
}

}  // namespace

TBitmap StretchedBitmap(const TBitmap& source, int width, int height) {
    CheckImageSize(width, height);
    // Qt's area-averaging scaler works on 32-bit pixels; converting a 24-bit picture up front
    // is twice as fast as leaving the conversion to the scaler.
    const QImage& image = source.Image();
    const QImage wide =
        image.format() == QImage::Format_RGB32
            ? image
            : Allocated(image.convertToFormat(QImage::Format_RGB32), image.width(), image.height());
    const QImage scaled = Allocated(
        wide.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), width, height);
    TBitmap result;
    result.SetImage(Allocated(scaled.convertToFormat(QImage::Format_RGB888), width, height),
                    TPixelFormat::pf24bit);
    return result;
}

TBitmap TiledBitmap(const TBitmap& tile, int cols, int rows) {
    // Widening before multiplying keeps the products from overflowing int. Zero cols or rows give
    // a size that AllocateImage refuses.
    QImage image = AllocateImage(qint64(tile.Width()) * cols, qint64(tile.Height()) * rows,
                                 QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the image it draws on is moved away.
        QPainter painter(&image);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                painter.drawImage(x * tile.Width(), y * tile.Height(), tile.Image());
            }
        }
    }
    TBitmap result;
    result.SetImage(std::move(image), TPixelFormat::pf32bit);
    return result;
}

TBitmap ReducedBitmap(const TBitmap& source, int longestSide) {
    const QImage& image = source.Image();
    const int longest = std::max(image.width(), image.height());
    // An empty picture has a longest side of 0 and, for a longestSide of zero or more, leaves
    // here, before the division below.
    if (longest <= longestSide) {
        return source;
    }
    const auto side = [&](int length) {
        // 4000 x 3000 with longestSide 200 gives 200 x 150; 4000 x 10 would give a height of 0,
        // which max raises to 1.
        return std::max(1, static_cast<int>(qint64(length) * longestSide / longest));
    };
    TBitmap reduced;
    reduced.SetImage(image
                         .scaled(side(image.width()), side(image.height()), Qt::IgnoreAspectRatio,
                                 Qt::FastTransformation)
                         .convertToFormat(QImage::Format_RGB32),
                     TPixelFormat::pf32bit);
    return reduced;
}
