/*
 * Chooses which of the clipboard's offered types to paste and decodes that type's bytes to an
 * image. PreferredImageType makes the choice; DecodeOfferedImage then sends PNG to the program's
 * own decoder and every other type through Qt's reader. Either way a failed decode surfaces as an
 * EPlatformError that names the type.
 */
#include "platform/OfferedImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "platform/Error.h"
#include "platform/ImageLimits.h"
#include "platform/PngDecoder.h"
#include "platform/Transparency.h"

namespace {

const QString kPng = QStringLiteral("image/png");

QString UnreadableOffer(const QString& mimeType, const QString& reason) {
    return QStringLiteral("The clipboard's image (%1) cannot be read: %2").arg(mimeType, reason);
}

// Qt's own PNG reader spends most of a large paste decoding; libspng takes a fraction of that.
QImage DecodeOfferedPng(const QByteArray& bytes) {
    // Caught only to reword it: the decoder's message becomes the reason inside the clipboard's
    // own sentence.
    try {
        return DecodePng(bytes);
    } catch (const EPlatformError& error) {
        throw EPlatformError(UnreadableOffer(kPng, error.Message()));
    }
}

QImage DecodeWithQt(const QByteArray& bytes, const QString& mimeType) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before decoding, so an oversized image is refused before its pixels are allocated. A
    // format that cannot tell its size in advance skips this check and meets only the allocation
    // limit.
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

// PNG wins wherever it stands in the list; otherwise the owner's order decides. No readable type
// gives nullopt.
std::optional<QString> PreferredImageType(const QStringList& types) {
    if (types.contains(kPng)) {
        return kPng;
    }
    const auto readable = std::find_if(types.begin(), types.end(), IsReadableImageType);
    if (readable == types.end()) {
        return std::nullopt;
    }
    return *readable;
}

QImage DecodeOfferedImage(const QByteArray& bytes, const QString& mimeType) {
    return mimeType == kPng ? DecodeOfferedPng(bytes) : DecodeWithQt(bytes, mimeType);
}
