#include "platform/clipboard/CopyEncoding.h"

#include <QBuffer>
#include <QImageWriter>

#include "platform/codecs/PngEncoder.h"

namespace {

// Stored, not compressed: even the fastest real compression takes longer to encode a large
// picture than its stored bytes take to reach the reader (the copy-out benchmark).
constexpr int kPngLevel = 0;

}  // namespace

QByteArray EncodeForCopy(const QImage& image, TCopyFormat format) {
    if (format == TCopyFormat::Png) {
        return EncodePng(image, kPngLevel);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return bytes;
}
