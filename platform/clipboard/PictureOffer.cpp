#include "platform/clipboard/PictureOffer.h"

#include <unistd.h>

#include <QUrl>
#include <atomic>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/clipboard/CopyEncoding.h"
#include "platform/clipboard/PipeServer.h"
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
    TPictureWork(QString filePath, qsizetype imageDataLimit)
        : filePath(std::move(filePath)), imageDataLimit(imageDataLimit) {}

    const QString filePath;
    const qsizetype imageDataLimit;
    QImage image;
    QByteArray png;
    // Why the picture could not be had or encoded; nothing is offered then.
    QString pictureError;
    QString fileError;
    std::promise<void> done;
    std::shared_future<void> ready = done.get_future().share();

    // Wayland receivers that asked before the picture was made, served once it is.
    std::mutex mutex;
    std::vector<std::pair<QString, int>> waiting;
    bool made = false;

    std::atomic<bool> asked = false;
    std::atomic<bool> delivered = false;
};

namespace {

void MakePicture(TPictureWork& work, const std::function<TBitmap()>& fetch) {
    try {
        const TBitmap picture = fetch();
        work.png = EncodePng(picture.Image(), kDraggedPngLevel);
        work.image = picture.Image();
    } catch (const EPlatformError& error) {
        work.pictureError = error.Message();
        return;
    }
    try {
        if (work.filePath.isEmpty()) {
            throw EPlatformError(QStringLiteral("The folder for dragged pictures cannot be made"));
        }
        WriteWholeFile(work.filePath, work.png);
    } catch (const EPlatformError& error) {
        work.fileError = error.Message();
    }
}

bool FileIsWhole(const TPictureWork& work) {
    return work.pictureError.isEmpty() && work.fileError.isEmpty();
}

bool PngFits(const TPictureWork& work) {
    return !work.png.isEmpty() && work.png.size() <= work.imageDataLimit;
}

// The bytes a Wayland receiver of `type` gets once the picture is made; empty for nothing.
QByteArray BytesOf(const TPictureWork& work, const QString& type) {
    if (type == kUriList) {
        return FileIsWhole(work) ? QUrl::fromLocalFile(work.filePath).toEncoded() + "\r\n"
                                 : QByteArray();
    }
    return PngFits(work) ? work.png : QByteArray();
}

// Called with the work's mutex held, once the picture is made.
void Hand(TPictureWork& work, const QString& type, int fd) {
    const QByteArray bytes = BytesOf(work, type);
    if (bytes.isEmpty()) {
        close(fd);
        return;
    }
    WaylandPipeServer().Serve(fd, MakeBytesStream(bytes));
    work.delivered = true;
}

// What a receiver through Qt gets of `mimeType` once the picture is made; invalid for nothing.
QVariant Delivery(const TPictureWork& work, const QString& mimeType) {
    if (mimeType == kUriList) {
        return FileIsWhole(work) ? QVariant(QVariantList{QUrl::fromLocalFile(work.filePath)})
                                 : QVariant();
    }
    if (mimeType == kPng) {
        return PngFits(work) ? QVariant(work.png) : QVariant();
    }
    const QImage& image = work.image;
    const bool fits = !image.isNull() && qsizetype(image.width()) * image.height() <=
                                             work.imageDataLimit / kMostRenderedBytesPerPixel;
    return fits ? QVariant(image) : QVariant();
}

void ServeWhenMade(TPictureWork& work, const QString& type, int fd) {
    work.asked = true;
    const std::lock_guard lock(work.mutex);
    if (work.made) {
        Hand(work, type, fd);
    } else {
        work.waiting.emplace_back(type, fd);
    }
}

void Finish(TPictureWork& work) {
    {
        const std::lock_guard lock(work.mutex);
        work.made = true;
        for (const auto& [type, fd] : std::exchange(work.waiting, {})) {
            Hand(work, type, fd);
        }
    }
    work.done.set_value();
}

}  // namespace

TPictureOffer::TPictureOffer(std::function<TBitmap()> fetch, QString filePath,
                             qsizetype imageDataLimit, bool withImage)
    : work_(std::make_shared<TPictureWork>(std::move(filePath), imageDataLimit)),
      serve_(std::make_shared<const TServeType>([work = work_](const QString& type, int fd) {
          if (type != kUriList && type != kPng) {
              return false;
          }
          ServeWhenMade(*work, type, fd);
          return true;
      })),
      withImage_(withImage) {
    auto make = [work = work_, fetch = std::move(fetch)] {
        MakePicture(*work, fetch);
        Finish(*work);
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
    if (!work_->asked || work_->delivered) {
        return {};
    }
    WaitUntilReady();
    if (work_->delivered) {
        return {};
    }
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
    work_->asked = true;
    WaitUntilReady();
    const QVariant data = Delivery(*work_, mimeType);
    if (data.isValid()) {
        work_->delivered = true;
    }
    return data;
}
