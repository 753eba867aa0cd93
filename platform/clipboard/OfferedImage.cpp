#include "platform/clipboard/OfferedImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "platform/base/Error.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/PngDecoder.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/Transparency.h"

namespace {

const QString kPng = QStringLiteral("image/png");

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

QImage DecodeWithQt(const QByteArray& bytes, const QString& mimeType) {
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
    return FlattenOverWhite(std::move(image));
}

bool IsReadableImageType(const QString& mimeType) {
    return mimeType.startsWith(QStringLiteral("image/")) &&
           QImageReader::supportedMimeTypes().contains(mimeType.toLatin1());
}

}  // namespace

std::optional<QString> PreferredImageType(const QStringList& types) {
    for (const QString& own : {kPng, QStringLiteral("image/jpeg")}) {
        if (types.contains(own)) {
            return own;
        }
    }
    const auto readable = std::find_if(types.begin(), types.end(), IsReadableImageType);
    if (readable == types.end()) {
        return std::nullopt;
    }
    return *readable;
}

QImage DecodeOfferedImage(const QByteArray& bytes, const QString& mimeType) {
    if (std::optional<QImage> image = DecodeOwnKinds(bytes, mimeType)) {
        return *std::move(image);
    }
    return DecodeWithQt(bytes, mimeType);
}
