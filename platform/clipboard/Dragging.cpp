#include "platform/clipboard/Dragging.h"

#include <QDir>
#include <QDrag>
#include <QPixmap>
#include <QWidget>

#include "platform/base/Error.h"
#include "platform/clipboard/DragOutFolder.h"
#include "platform/clipboard/PictureOffer.h"

namespace {

// The edge of the thumbnail under the pointer.
constexpr int kDragThumbnailEdge = 96;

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
    drag->setMimeData(new TPictureOffer(picture.fetch, path));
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
    drag->exec(Qt::CopyAction);
    const QString refusal = offer->Refusal();
    if (!refusal.isEmpty()) {
        throw EPlatformError(refusal);
    }
}
