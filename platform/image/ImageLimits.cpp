/*
 * Guards image allocation: CheckImageSize throws on empty, oversized and over-wide dimensions, and
 * AllocateImage runs it before creating the QImage, then checks the width again for the actual
 * depth.
 */
#include "platform/image/ImageLimits.h"

#include "platform/base/Error.h"
#include "platform/base/LargePages.h"

namespace {

EPlatformError TooWide(qint64 width, qint64 height) {
    return EPlatformError(
        QStringLiteral("Image is too wide to open (%1 x %2 pixels)").arg(width).arg(height));
}

}  // namespace

void CheckImageSize(qint64 width, qint64 height, qint64 maxPixels) {
    if (width <= 0 || height <= 0) {
        throw EPlatformError(
            QStringLiteral("Image has no pixels (%1 x %2)").arg(width).arg(height));
    }
    // Testing each side first short-circuits the product: with the default limit both factors are
    // at most 2^28, so it stays within qint64.
    if (width > maxPixels || height > maxPixels || width * height > maxPixels) {
        throw EPlatformError(
            QStringLiteral("Image is too large to open (%1 x %2 pixels)").arg(width).arg(height));
    }
    // A 100,000,000 x 1 image passes the default pixel limit but exceeds the width limit of
    // 67,108,863.
    if (width > kMaxImageWidth) {
        throw TooWide(width, height);
    }
}

QImage AllocateImage(qint64 width, qint64 height, QImage::Format format, qint64 maxPixels) {
    CheckImageSize(width, height, maxPixels);
    // Deeper formats than 32 bits hold fewer pixels in a row.
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // At 64 bits per pixel the limit drops to 33,554,431 columns.
    if (width > (qint64(INT_MAX) - 31) / depth) {
        throw TooWide(width, height);
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), format);
    // QImage reports a failed allocation with a null image rather than an exception.
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("Not enough memory to open the image (%1 x %2 pixels)")
                                 .arg(width)
                                 .arg(height));
    }
    PreferLargePages(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    return image;
}
