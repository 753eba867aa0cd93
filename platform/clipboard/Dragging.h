#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "platform/image/Bitmap.h"

class QDrag;
class QWidget;

// A picture to drag out of the program.
struct TDraggedPicture {
    // Runs on another thread: the picture, read back from where it is kept if need be.
    std::function<TBitmap()> fetch;
    // What the pointer carries while dragging; reduced to a small size.
    QImage thumbnail;
    // The offered file's name, such as "Clip 4.png".
    QString fileName;
};

// Dragging pictures out to other programs.
class Dragging {
  public:
    virtual ~Dragging() = default;
    // Runs the drag from `source` until the picture is dropped or the user cancels it (Escape).
    // Raises the platform error when the receiver got nothing of what it asked for.
    virtual void DragOut(QWidget* source, const TDraggedPicture& picture) = 0;
};

// The drag of `picture` from `source`, ready to run, its offer already being made on a thread
// of its own; the file is offered in `folder` (none when empty). The drag owns its offer, of
// type TPictureOffer.
QDrag* MakePictureDrag(QWidget* source, const TDraggedPicture& picture, const QString& folder);

// The desktop's drag and drop. Files are offered from a private folder of this program's own,
// removed when the program ends; folders that programs which ended without removing theirs
// left behind go when the next one starts.
class QtDragging : public Dragging {
  public:
    QtDragging();
    ~QtDragging() override;
    void DragOut(QWidget* source, const TDraggedPicture& picture) override;

  private:
    // Made at the first drag; empty until then or when it cannot be made.
    QString folder_;
};
