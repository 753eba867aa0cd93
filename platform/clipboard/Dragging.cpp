#include "platform/clipboard/Dragging.h"

#include <xcb/xcb.h>
#include <QDir>
#include <QDrag>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include "platform/base/Error.h"
#include "platform/clipboard/DragOutFolder.h"
#include "platform/clipboard/PictureOffer.h"
#include "platform/clipboard/TransferPlatform.h"
#include "platform/clipboard/WaylandSources.h"

namespace {

// The edge of the thumbnail under the pointer.
constexpr int kDragThumbnailEdge = 96;
// The request that stores a property, less its data.
constexpr qsizetype kPropertyRequestBytes = 4096;

// Qt hands a drag's data to an X11 receiver in a single request, never piece by piece (INCR):
// data larger than the server's largest request breaks the program's connection, and ends the
// program (a 6000 x 4000 photo's PNG of 61 MB did, against 16 MB requests). So X11 receivers
// get image data only as large as one request holds; a larger picture goes as its file alone.
// A slow receiver is served all the same: the property waits in the server until it is read.
// On Wayland the PNG is written down the receiver's pipe at its pace, whatever its size.
qsizetype ImageDataLimit() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (TransferPlatform() != TTransferPlatform::X11 || !x11 || !x11->connection()) {
        return TPictureOffer::kNoLimit;
    }
    return qsizetype(xcb_get_maximum_request_length(x11->connection())) * 4 - kPropertyRequestBytes;
}

}  // namespace

QtDragging::QtDragging() {
    RemoveAbandonedDragOutFolders(DragOutRoot());
}

QtDragging::~QtDragging() {
    if (!folder_.isEmpty()) {
        QDir(folder_).removeRecursively();
    }
}

QDrag* MakePictureDrag(QWidget* source, const TDraggedPicture& picture, const QString& folder) {
    const QString path = folder.isEmpty() ? QString() : folder + u'/' + picture.fileName;
    auto* drag = new QDrag(source);
    // On Wayland, Qt answers a request for any image type of an offer that holds an image by
    // encoding the image itself, on the window's thread, at each request, passing over the PNG
    // made ahead: seconds for a 24 MP picture, the window frozen, and Qt's receivers, which wait
    // a second, get nothing. There the offer holds the PNG alone.
    drag->setMimeData(new TPictureOffer(picture.fetch, path, ImageDataLimit(),
                                        TransferPlatform() != TTransferPlatform::Wayland));
    const QPixmap thumbnail = QPixmap::fromImage(picture.thumbnail.scaled(
        kDragThumbnailEdge, kDragThumbnailEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    drag->setPixmap(thumbnail);
    drag->setHotSpot(QPoint(thumbnail.width() / 2, thumbnail.height() / 2));
    return drag;
}

void QtDragging::DragOut(QWidget* source, const TDraggedPicture& picture) {
    if (folder_.isEmpty()) {
        folder_ = MakeDragOutFolder(DragOutRoot());
    }
    // Qt deletes the drag itself, keeping it a while after the drop for a receiver that asks
    // late.
    QDrag* drag = MakePictureDrag(source, picture, folder_);
    const auto* offer = static_cast<const TPictureOffer*>(drag->mimeData());
    const bool onWayland = TransferPlatform() == TTransferPlatform::Wayland;
    ServeWaylandSourceMadeBy(onWayland ? offer->Serving() : nullptr,
                             [drag] { drag->exec(Qt::CopyAction); });
    const QString refusal = offer->Refusal();
    if (!refusal.isEmpty()) {
        throw EPlatformError(refusal);
    }
}
