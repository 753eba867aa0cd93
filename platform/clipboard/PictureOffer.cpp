#include "platform/clipboard/PictureOffer.h"

#include <QUrl>
#include <future>
#include <system_error>
#include <thread>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/clipboard/CopyEncoding.h"
#include "platform/codecs/PngEncoder.h"

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kPng = QStringLiteral("image/png");
const QString kQtImage = QStringLiteral("application/x-qt-image");
// libdeflate's fastest real compression: a dropped file may be uploaded or kept, so it is
// worth a little time to make it a third of the stored size.
constexpr int kDraggedPngLevel = 1;
// Qt renders its image in each type its image writers know, only once it has the image. The
// wordiest of them, XPM, takes up to four characters a pixel and a line for each colour.
constexpr qsizetype kMostRenderedBytesPerPixel = 24;

}  // namespace

// What the offer's thread makes; shared with it, so a drag that ends first does not wait.
struct TPictureWork {
    QImage image;
    QByteArray png;
    // Why the picture could not be had or encoded; nothing is offered then.
    QString pictureError;
    QString fileError;
    std::promise<void> done;
    std::shared_future<void> ready = done.get_future().share();
};

namespace {

void MakePicture(TPictureWork& work, const std::function<TBitmap()>& fetch,
                 const QString& filePath) {
    try {
        const TBitmap picture = fetch();
        work.png = EncodePng(picture.Image(), kDraggedPngLevel);
        work.image = picture.Image();
    } catch (const EPlatformError& error) {
        work.pictureError = error.Message();
        return;
    }
    try {
        if (filePath.isEmpty()) {
            throw EPlatformError(QStringLiteral("The folder for dragged pictures cannot be made"));
        }
        WriteWholeFile(filePath, work.png);
    } catch (const EPlatformError& error) {
        work.fileError = error.Message();
    }
}

}  // namespace

TPictureOffer::TPictureOffer(std::function<TBitmap()> fetch, QString filePath,
                             qsizetype imageDataLimit, bool withImage)
    : work_(std::make_shared<TPictureWork>()),
      streams_(std::make_shared<const TStreamOfType>(
          [this](const QString& type) -> std::unique_ptr<CopyStream> {
              const QVariant png = type == kPng ? Deliver(type) : QVariant();
              return png.isValid() ? MakeBytesStream(png.toByteArray()) : nullptr;
          })),
      filePath_(std::move(filePath)),
      imageDataLimit_(imageDataLimit),
      withImage_(withImage) {
    auto make = [work = work_, fetch = std::move(fetch), filePath = filePath_] {
        MakePicture(*work, fetch, filePath);
        work->done.set_value();
    };
    try {
        std::thread(std::move(make)).detach();
    } catch (const std::system_error&) {
        // No thread could be started: the picture is made here instead, the drag a moment later.
        make();
    }
}

TPictureOffer::~TPictureOffer() = default;

QStringList TPictureOffer::formats() const {
    return withImage_ ? QStringList{kUriList, kPng, kQtImage} : QStringList{kUriList, kPng};
}

void TPictureOffer::WaitUntilReady() const {
    work_->ready.wait();
}

QString TPictureOffer::Refusal() const {
    if (!asked_ || delivered_) {
        return {};
    }
    WaitUntilReady();
    if (!work_->pictureError.isEmpty()) {
        return work_->pictureError;
    }
    if (!work_->fileError.isEmpty()) {
        return work_->fileError;
    }
    return QStringLiteral(
        "The picture is too large for the other program to take as image data; drop it where "
        "a file is taken");
}

QVariant TPictureOffer::retrieveData(const QString& mimeType, QMetaType /*type*/) const {
    return formats().contains(mimeType) ? Deliver(mimeType) : QVariant();
}

QVariant TPictureOffer::Deliver(const QString& mimeType) const {
    asked_ = true;
    WaitUntilReady();
    const QVariant data = Delivery(mimeType);
    delivered_ = delivered_ || data.isValid();
    return data;
}

QVariant TPictureOffer::Delivery(const QString& mimeType) const {
    if (mimeType == kUriList) {
        const bool whole = work_->pictureError.isEmpty() && work_->fileError.isEmpty();
        return whole ? QVariant(QVariantList{QUrl::fromLocalFile(filePath_)}) : QVariant();
    }
    if (mimeType == kPng) {
        const QByteArray& png = work_->png;
        return png.isEmpty() || png.size() > imageDataLimit_ ? QVariant() : QVariant(png);
    }
    const QImage& image = work_->image;
    const bool fits = !image.isNull() && qsizetype(image.width()) * image.height() <=
                                             imageDataLimit_ / kMostRenderedBytesPerPixel;
    return fits ? QVariant(image) : QVariant();
}
