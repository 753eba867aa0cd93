#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/base/Error.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/codecs/JpegCodec.h"

namespace {

QByteArray Segment(quint8 marker, const QByteArray& data) {
    const auto length = static_cast<quint16>(data.size() + 2);
    const char bytes[] = {'\xFF', char(marker), char(length >> 8), char(length & 0xFF)};
    return QByteArray(bytes, 4) + data;
}

// An 8 x 8 grey progressive file whose one DC scan, of a single zero difference, is repeated
// `scans` times: a decoder without a limit makes a pass over the picture for every one.
QByteArray ProgressiveJpeg(int scans) {
    QByteArray file = QByteArray::fromHex("FFD8");
    file += Segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    file += Segment(0xC2, QByteArray::fromHex("080008000801011100"));
    // One code, "0", for difference category 0.
    file += Segment(0xC4, QByteArray::fromHex("00") + QByteArray::fromHex("01") +
                              QByteArray(15, '\0') + QByteArray::fromHex("00"));
    for (int i = 0; i < scans; ++i) {
        file += Segment(0xDA, QByteArray::fromHex("010100000000")) + QByteArray::fromHex("7F");
    }
    return file + QByteArray::fromHex("FFD9");
}

// On X11 Qt offers its own image beside every image type the owner offers, made by its readers.
QString PasteMessage(const QString& mimeType, const QByteArray& bytes,
                     const QImage& alongside = QImage()) {
    auto* data = new QMimeData;
    data->setData(mimeType, bytes);
    if (!alongside.isNull()) {
        data->setImageData(alongside);
    }
    QGuiApplication::clipboard()->setMimeData(data);
    try {
        const QtClipboard clipboard;
        const std::optional<TImageOffer> offer = clipboard.ImageOffer();
        if (!offer) {
            return QStringLiteral("<no image offered>");
        }
        clipboard.GetBitmap(*offer);
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return QString();
}

}  // namespace

TEST(ClipboardOffers, AJpegIsReadByTheProgramsOwnReaderWithItsScanLimit) {
    EXPECT_EQ(DecodeJpeg(ProgressiveJpeg(1000)).Width(), 8);
    EXPECT_EQ(PasteMessage(QStringLiteral("image/jpeg"), ProgressiveJpeg(1000)), QString());
    for (const QImage& alongside : {QImage(), QImage(8, 8, QImage::Format_RGB32)}) {
        EXPECT_EQ(PasteMessage(QStringLiteral("image/jpeg"), ProgressiveJpeg(1001), alongside),
                  "The clipboard's image (image/jpeg) cannot be read: "
                  "JPEG image has more than 1000 scans");
    }
}

TEST(ClipboardOffers, APngTooWideForQtNamesTheReason) {
    // 67108864 x 4, 8-bit RGB, with no pixel data: the width alone decides.
    const QByteArray png = QByteArray::fromHex(
        "89504E470D0A1A0A0000000D4948445204000000000000040802000000EFC1C3C5"
        "000000004944415435AF061E0000000049454E44AE426082");
    EXPECT_EQ(PasteMessage(QStringLiteral("image/png"), png),
              "The clipboard's image (image/png) cannot be read: "
              "Image is too wide to open (67108864 x 4 pixels)");
}
