#include "platform/clipboard/CopyEncoding.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// Qt's PNG writer maps quality 0..100 to zlib's levels 9..0.
constexpr int kPngQuality = 90;

}  // namespace

QByteArray EncodeForCopy(const QImage& image, TCopyFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == TCopyFormat::Png ? "png" : "bmp");
    if (format == TCopyFormat::Png) {
        writer.setQuality(kPngQuality);
    }
    writer.write(image);
    return bytes;
}
