#include "platform/clipboard/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <optional>

#include "platform/base/BackgroundWork.h"
#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"
#include "platform/clipboard/ForeignOffer.h"
#include "platform/clipboard/OfferedImage.h"
#include "platform/clipboard/TransferLimits.h"
#include "platform/clipboard/XCopyOwner.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/Transparency.h"

namespace {

const QString kPng = QStringLiteral("image/png");

EPlatformError NoReadableImage() {
    return EPlatformError(QStringLiteral("The clipboard offers no image that can be read"));
}

// The image Qt's clipboard holds: this program's own, or, on the offscreen platform, the one a
// test put there. The same order of preference as for other programs' offers: the types the
// program reads itself first, since on X11 Qt makes its own image with Qt's readers from
// whatever the owner offers.
QImage OfferedImage(const QMimeData& data) {
    for (const QString& format : {kPng, QStringLiteral("image/jpeg")}) {
        if (data.hasFormat(format)) {
            return DecodeOfferedImage(data.data(format), format);
        }
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) {
            CheckImageSize(image.width(), image.height());
            return FlattenOverWhite(image);
        }
    }
    if (const std::optional<QString> type = PreferredImageType(data.formats())) {
        return DecodeOfferedImage(data.data(*type), *type);
    }
    throw NoReadableImage();
}

// Another program's image, read in the background: the owner may take many seconds to make it.
QImage ForeignImage(ForeignOffer& offer) {
    const std::optional<QStringList> types = offer.Types();
    const std::optional<QString> type = types ? PreferredImageType(*types) : std::nullopt;
    if (!type) {
        throw NoReadableImage();
    }
    QImage image;
    RunInBackground([&](const TCancelSignal& cancel) {
        image = DecodeOfferedImage(offer.Read(*type, cancel), *type);
        if (cancel.Raised()) {
            throw EPlatformError(TransferMessages::Cancelled());
        }
    });
    return image;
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

QtClipboard::QtClipboard()
    : foreign_(MakeForeignOffer()),
      copyOwner_(QGuiApplication::platformName() == QStringLiteral("xcb") ? XCopyOwner::Make()
                                                                          : nullptr) {}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::ReadsForeignOffer() const {
    return foreign_ && !QGuiApplication::clipboard()->ownsClipboard();
}

bool QtClipboard::HasBitmap() const {
    if (copyOwner_ && !copyOwner_->Held().isNull()) {
        return true;
    }
    if (ReadsForeignOffer()) {
        const std::optional<QStringList> types = foreign_->Types();
        return types && PreferredImageType(*types);
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasImage() || PreferredImageType(data->formats()));
}

TBitmap QtClipboard::GetBitmap() const {
    QImage image = copyOwner_ ? copyOwner_->Held() : QImage();
    if (!image.isNull()) {
        image = FlattenOverWhite(std::move(image));
    } else if (ReadsForeignOffer()) {
        image = ForeignImage(*foreign_);
    } else {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data) {
            throw EPlatformError(QStringLiteral("The clipboard cannot be read"));
        }
        image = OfferedImage(*data);
    }
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("Out of memory for the clipboard's image"));
    }
    TBitmap bitmap;
    bitmap.SetImage(std::move(image), TPixelFormat::pf32bit);
    return bitmap;
}

void QtClipboard::SetBitmap(const TBitmap& bitmap) {
    if (copyOwner_) {
        copyOwner_->Offer(bitmap.Image());
        return;
    }
    // The clipboard owns what it is given.
    QGuiApplication::clipboard()->setMimeData(new ClipboardImage(bitmap.Image()));
}
