// Dragging a Clip's picture out to other programs: a file manager, a browser, an image editor.
#include "clips/PictureSource.h"
#include "forms/main/Kestova.h"
#include "platform/clipboard/Dragging.h"
#include "platform/widgets/Image.h"

void TfKestova::ClipDragRequested(TImage* sender, Qt::KeyboardModifiers pressModifiers) {
    // A press that opened the viewer or showed the Ctrl message has had its answer.
    if (cbShowFull->isChecked() || (pressModifiers & Qt::ControlModifier)) {
        return;
    }
    DragClipOut(sender->Tag, sender);
}

void TfKestova::DragClipOut(int index, QWidget* source) {
    if (index < 0 || index >= clips_.Count() || clips_.Empty(index)) {
        return;
    }
    // Got on the drag's own thread, so a picture that left memory is read back without holding
    // the window.
    const TPictureSource picture = store_.Budget().Source(index);
    services_.dragging.DragOut(source, {[picture] { return picture.Get(); }, IMs[index]->Rendered(),
                                        QStringLiteral("Clip %1.png").arg(index)});
}
