#include "platform/clipboard/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>
#include <optional>

#include "platform/base/BackgroundWork.h"
#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"
#include "platform/clipboard/CopyEncoding.h"
#include "platform/clipboard/ForeignOffer.h"
#include "platform/clipboard/OfferedImage.h"
#include "platform/clipboard/PipeServer.h"
#include "platform/clipboard/TransferLimits.h"
#include "platform/clipboard/TransferPlatform.h"
#include "platform/clipboard/WaylandSources.h"
#include "platform/clipboard/XCopyOwner.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/Transparency.h"

namespace {

const QString kPng = QStringLiteral("image/png");
const QString kQtImage = QStringLiteral("application/x-qt-image");

EPlatformError NoReadableImage() {
    return EPlatformError(QStringLiteral("The clipboard offers no image that can be read"));
}

// This program's copy, as Qt's clipboard holds it. Streamed to each Wayland reader apart from
// Qt, it offers the copy types alone: Qt would make each of its image types whole, on the
// window's thread. Served by Qt, it offers Qt's image and the PNG, made when first asked for and
// kept for the next request.
class ClipboardImage : public QMimeData {
  public:
    ClipboardImage(QImage image, bool streamed)
        : image_(std::move(image)),
          serve_(streamed ? std::make_shared<const TServeType>(ServeCopy(image_)) : nullptr) {
        setImageData(image_);
    }

    const QImage& Image() const { return image_; }
    // Null where Qt serves the copy.
    const std::shared_ptr<const TServeType>& Serving() const { return serve_; }

    QStringList formats() const override {
        if (serve_) {
            QStringList types;
            for (const TCopyType& type : kCopyTypes) {
                if (QLatin1String(type.name) != kQtImage) {
                    types.append(QLatin1String(type.name));
                }
            }
            return types;
        }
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
            png_ = EncodeForCopy(image_, TCopyFormat::Png);
        }
        return png_;
    }

  private:
    static TServeType ServeCopy(const QImage& image) {
        return [image](const QString& name, int fd) {
            for (const TCopyType& type : kCopyTypes) {
                if (name == QLatin1String(type.name)) {
                    WaylandPipeServer().Serve(fd, MakeCopyStream(image, type.format));
                    return true;
                }
            }
            return false;
        };
    }

    QImage image_;
    std::shared_ptr<const TServeType> serve_;
    mutable QByteArray png_;
};

// The image Qt's clipboard holds: this program's own, or, on the offscreen platform, the one a
// test put there. The same order of preference as for other programs' offers: the types the
// program reads itself first, since on X11 Qt makes its own image with Qt's readers from
// whatever the owner offers.
QImage OfferedImage(const QMimeData& data) {
    if (const auto* own = dynamic_cast<const ClipboardImage*>(&data)) {
        return FlattenOverWhite(own->Image());
    }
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

// Another program's image of `type`, read in the background: the owner may take many seconds
// to make it. Nothing when the user gave up waiting: the paste says what that leaves.
std::optional<QImage> ForeignImage(ForeignOffer& offer, const QString& type) {
    QImage image;
    bool cancelled = false;
    RunInBackground([&](const TCancelSignal& cancel) {
        try {
            image = DecodeOfferedImage(offer.Read(type, cancel), type);
        } catch (const EPlatformError&) {
            // A transfer the cancel signal ended raises its own error.
            if (!cancel.Raised()) {
                throw;
            }
        }
        cancelled = cancel.Raised();
    });
    if (cancelled) {
        return std::nullopt;
    }
    return image;
}

}  // namespace

QtClipboard::QtClipboard() : QtClipboard(MakeClipboardTransfers()) {}

QtClipboard::QtClipboard(std::unique_ptr<ForeignOffer> foreign)
    : QtClipboard(TClipboardTransfers{std::move(foreign), nullptr, false}) {}

QtClipboard::QtClipboard(TClipboardTransfers transfers)
    : foreign_(std::move(transfers.paste)),
      copyOwner_(std::move(transfers.x11Copy)),
      streamsWaylandCopy_(transfers.streamsWaylandCopy) {}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::ReadsForeignOffer() const {
    return foreign_ && !QGuiApplication::clipboard()->ownsClipboard();
}

std::optional<TImageOffer> QtClipboard::ImageOffer() const {
    if (copyOwner_ && !copyOwner_->Held().isNull()) {
        return TImageOffer{};
    }
    if (ReadsForeignOffer()) {
        const std::optional<QStringList> types = foreign_->Types();
        const std::optional<QString> type = types ? PreferredImageType(*types) : std::nullopt;
        if (!type) {
            return std::nullopt;
        }
        return TImageOffer{true, *type};
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && (data->hasImage() || PreferredImageType(data->formats()))) {
        return TImageOffer{};
    }
    return std::nullopt;
}

std::optional<TBitmap> QtClipboard::GetBitmap(const TImageOffer& offer) const {
    QImage image;
    if (offer.foreign) {
        if (!foreign_) {
            throw NoReadableImage();
        }
        std::optional<QImage> read = ForeignImage(*foreign_, offer.type);
        if (!read) {
            return std::nullopt;
        }
        image = *std::move(read);
    } else if (const QImage held = copyOwner_ ? copyOwner_->Held() : QImage(); !held.isNull()) {
        image = FlattenOverWhite(held);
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
    auto* copy = new ClipboardImage(bitmap.Image(), streamsWaylandCopy_);
    ServeWaylandSourceMadeBy(copy->Serving(),
                             [copy] { QGuiApplication::clipboard()->setMimeData(copy); });
}
