#include "platform/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <optional>

#include "platform/Error.h"
#include "platform/ImageLimits.h"
#include "platform/JpegCodec.h"
#include "platform/PngDecoder.h"

namespace {

const QString kPng = QStringLiteral("image/png");

bool IsReadableImageType(const QString& mimeType) {
    return mimeType.startsWith(QStringLiteral("image/")) &&
           QImageReader::supportedMimeTypes().contains(mimeType.toLatin1());
}

QString UnreadableOffer(const QString& mimeType, const QString& reason) {
    return QStringLiteral("The clipboard's image (%1) cannot be read: %2").arg(mimeType, reason);
}

// PNG and JPEG bytes go to the program's own decoders, whatever type they are offered as: Qt's
// PNG reader spends most of a large paste decoding and inflates every side chunk, and its JPEG
// reader has no limit on the scans of a progressive file. Nothing for bytes of another kind.
std::optional<QImage> DecodeOwnKinds(const QByteArray& bytes, const QString& mimeType) {
    try {
        if (mimeType == kPng || bytes.startsWith("\x89PNG\r\n\x1A\n")) {
            return DecodePng(bytes);
        }
        if (bytes.startsWith("\xFF\xD8\xFF")) {
            return DecodeJpeg(bytes).Image();
        }
    } catch (const EPlatformError& error) {
        throw EPlatformError(UnreadableOffer(mimeType, error.Message()));
    }
    return std::nullopt;
}

// Decodes bytes another program offered, looking at the declared size before any pixels.
QImage DecodeOffered(const QByteArray& bytes, const QString& mimeType) {
    if (std::optional<QImage> image = DecodeOwnKinds(bytes, mimeType)) {
        return *std::move(image);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid()) {
        CheckImageSize(size.width(), size.height());
    }
    // The guard above bounds the image; the reader's own smaller default must not refuse it.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxImagePixels * 4 / (1024 * 1024)));
    QImage image = reader.read();
    if (image.isNull()) {
        throw EPlatformError(UnreadableOffer(mimeType, reader.errorString()));
    }
    return image;
}

// The image a clipboard owner offers, by the format it is cheapest to trust: PNG bytes first
// (every desktop program offers them), then JPEG bytes, then Qt's own image, then any other
// readable type.
QImage OfferedImage(const QMimeData& data) {
    // On X11 Qt's own image is made by Qt's readers from whatever the owner offers, so the
    // types the program reads itself are taken before it.
    for (const QString& format : {kPng, QStringLiteral("image/jpeg")}) {
        if (data.hasFormat(format)) {
            return DecodeOffered(data.data(format), format);
        }
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) {
            CheckImageSize(image.width(), image.height());
            return image;
        }
    }
    for (const QString& format : data.formats()) {
        if (IsReadableImageType(format)) {
            return DecodeOffered(data.data(format), format);
        }
    }
    throw EPlatformError(QStringLiteral("The clipboard offers no image that can be read"));
}

// Qt's image data alone is served as BMP on Wayland, and some programs take only PNG: the
// PNG bytes are made when a program first asks for them and kept for the next request.
class ClipboardImage : public QMimeData {
  public:
    explicit ClipboardImage(QImage image) : image_(std::move(image)) { setImageData(image_); }

    QStringList formats() const override {
        QStringList list = QMimeData::formats();
        if (!list.contains(kPng)) {
            list.prepend(kPng);
        }
        return list;
    }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType != kPng) {
            return QMimeData::retrieveData(mimeType, type);
        }
        if (png_.isEmpty()) {
            QBuffer buffer(&png_);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            // A fast compression level: the bytes are handed over at once, not stored.
            writer.setQuality(90);
            writer.write(image_);
        }
        return png_;
    }

  private:
    QImage image_;
    mutable QByteArray png_;
};

}  // namespace

bool QtClipboard::HasBitmap() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        return false;
    }
    if (data->hasImage()) {
        return true;
    }
    const QStringList formats = data->formats();
    return std::any_of(formats.begin(), formats.end(), IsReadableImageType);
}

TBitmap QtClipboard::GetBitmap() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        throw EPlatformError(QStringLiteral("The clipboard cannot be read"));
    }
    QImage image = OfferedImage(*data).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("Out of memory for the clipboard's image"));
    }
    TBitmap bitmap;
    bitmap.SetImage(std::move(image), TPixelFormat::pf32bit);
    return bitmap;
}

void QtClipboard::SetBitmap(const TBitmap& bitmap) {
    // The clipboard owns what it is given.
    QGuiApplication::clipboard()->setMimeData(new ClipboardImage(bitmap.Image()));
}
