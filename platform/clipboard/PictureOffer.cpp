#include "platform/clipboard/PictureOffer.h"

#include <QUrl>
#include <future>
#include <system_error>
#include <thread>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/PngEncoder.h"

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kPng = QStringLiteral("image/png");
const QString kQtImage = QStringLiteral("application/x-qt-image");
// libdeflate's fastest real compression: a dropped file may be uploaded or kept, so it is
// worth a little time to make it a third of the stored size.
constexpr int kDraggedPngLevel = 1;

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

TPictureOffer::TPictureOffer(std::function<TBitmap()> fetch, QString filePath)
    : work_(std::make_shared<TPictureWork>()), filePath_(std::move(filePath)) {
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
    return {kUriList, kPng, kQtImage};
}

void TPictureOffer::WaitUntilReady() const {
    work_->ready.wait();
}

QString TPictureOffer::Refusal() const {
    if (!askedForFile_ && !askedForImage_) {
        return {};
    }
    WaitUntilReady();
    if (!work_->pictureError.isEmpty()) {
        return work_->pictureError;
    }
    return askedForImage_ ? QString() : work_->fileError;
}

QVariant TPictureOffer::retrieveData(const QString& mimeType, QMetaType /*type*/) const {
    const bool file = mimeType == kUriList;
    if (!file && mimeType != kPng && mimeType != kQtImage) {
        return {};
    }
    (file ? askedForFile_ : askedForImage_) = true;
    WaitUntilReady();
    if (file) {
        const bool whole = work_->pictureError.isEmpty() && work_->fileError.isEmpty();
        return whole ? QVariant(QVariantList{QUrl::fromLocalFile(filePath_)}) : QVariant();
    }
    if (mimeType == kPng) {
        return work_->png.isEmpty() ? QVariant() : QVariant(work_->png);
    }
    return work_->image.isNull() ? QVariant() : QVariant(work_->image);
}
