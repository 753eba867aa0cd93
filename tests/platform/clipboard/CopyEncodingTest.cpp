#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "platform/clipboard/CopyEncoding.h"

namespace {

// Wide enough that its rows span several stored deflate blocks and end inside them.
QImage Pattern(QImage::Format format) {
    QImage image(301, 97, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x ^ y) * 5, 40 + x + y));
        }
    }
    return image.convertToFormat(format);
}

QImage ReadWithQt(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).read();
}

// What a reader of the format sees of the image: BMP has no alpha channel.
QImage Expected(const QImage& image, TCopyFormat format) {
    const bool alpha = format == TCopyFormat::Png && image.hasAlphaChannel();
    return image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

}  // namespace

// Readers take a large copy in pieces of any length; the pieces put together are the file, which
// other programs' readers (Qt's here) decode exactly, whatever the format the picture is held in.
TEST(CopyEncoding, PiecesOfAnyLengthMakeAFileThatReadsBackExactly) {
    const QImage::Format held[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                   QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                   QImage::Format_Indexed8};
    for (const QImage::Format heldAs : held) {
        for (const TCopyFormat format : {TCopyFormat::Png, TCopyFormat::Bmp}) {
            SCOPED_TRACE(testing::Message() << "held as " << heldAs << ", format "
                                            << (format == TCopyFormat::Png ? "PNG" : "BMP"));
            const QImage image = Pattern(heldAs);
            const std::unique_ptr<CopyStream> stream = MakeCopyStream(image, format);
            QByteArray joined;
            for (qsizetype length = 1; stream->Remaining() > 0; length = length * 3 + 7) {
                QByteArray piece(length, Qt::Uninitialized);
                piece.resize(stream->Read(piece.data(), length));
                joined += piece;
            }
            EXPECT_EQ(joined.size(), stream->Size());
            EXPECT_EQ(joined, EncodeForCopy(image, format));
            const QImage read = ReadWithQt(joined, format == TCopyFormat::Png ? "png" : "bmp");
            EXPECT_EQ(read.convertToFormat(Expected(image, format).format()),
                      Expected(image, format));
        }
    }
}
