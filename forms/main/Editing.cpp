// Editing Clips: the clipboard, Delete, Undo, Clear All and the menus that offer them.
#include "controls/ColrBtn.h"
#include "forms/main/Kestova.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/desktop/BusyCursor.h"
#include "platform/widgets/Image.h"

void TfKestova::Copy1Click() {
    services_.clipboard.SetBitmap(ClipPicture(clips_.Selected()));
}

void TfKestova::Copy6Click() {
    Copy1Click();
}

void TfKestova::Paste1Click() {
    if (!services_.clipboard.HasBitmap()) {
        return;
    }
    const TBusyCursor busy;
    // Read first: an image the owner cannot deliver leaves the Clip and the undo slot alone.
    const TBitmap pasted = services_.clipboard.GetBitmap();
    const int pbFlag = clips_.Selected();
    RememberForUndo(pbFlag);
    LoadClip(pbFlag, pasted);
    clips_.SetDirty(pbFlag, 1);
}

void TfKestova::FormKeyDown(int& Key, Qt::KeyboardModifiers /*Shift*/) {
    const int pbFlag = clips_.Selected();
    if (Key != Qt::Key_Delete || clips_.Empty(pbFlag)) {
        return;
    }
    RememberForUndo(pbFlag);
    clips_.SetDirty(pbFlag, 0);
    ClearClip(pbFlag);
}

void TfKestova::Undo1Click() {
    const int pbFlag = clips_.UndoIndex();
    clips_.Select(pbFlag);
    RefreshFrames();
    if (!clips_.UndoEmpty()) {
        // The undo image goes back as it is, so one that left memory needs no reading.
        clips_.LoadFromUndo(pbFlag);
        ShowClip(pbFlag);
        clips_.SetDirty(pbFlag, clips_.UndoDirty());
    } else {
        ClearClip(pbFlag);
        clips_.SetDirty(pbFlag, 0);
    }
}

void TfKestova::bClearClick() {
    long long widths = 0;
    for (int i = 0; i < clips_.Count(); ++i) {
        widths += clips_.Size(i).width();
    }
    if (widths == 0) {
        return;
    }
    if (cbConf->isChecked()) {
        const Dialogs::Answer answer = services_.dialogs.ShowMessageBox(
            {QStringLiteral("Clear all Clips?"), QStringLiteral("Confirm Clear of all Images"),
             Dialogs::Buttons::OKCancel, Dialogs::Icon::None});
        if (answer == Dialogs::Answer::Cancel) {
            return;
        }
    }
    for (int i = 0; i < clips_.Count(); ++i) {
        ClearClip(i);
        clips_.SetDirty(i, 0);
    }
}

void TfKestova::Edit1Click() {
    Paste1->setEnabled(services_.clipboard.HasBitmap());
    Copy1->setEnabled(!clips_.Empty(clips_.Selected()));
    ShowFullImage1->setEnabled(!clips_.Empty(clips_.Selected()));
}

void TfKestova::IMPopPopup() {
    Paste6->setEnabled(services_.clipboard.HasBitmap());
    Copy6->setEnabled(!clips_.Empty(clips_.Selected()));
    ShowFullImage2->setEnabled(!clips_.Empty(clips_.Selected()));
}

void TfKestova::bBkgChanged() {
    for (int i = 0; i < clips_.Count(); ++i) {
        if (clips_.Dirty(i) < 1) {
            EmptyFill(i);
        }
    }
}

void TfKestova::RememberForUndo(int index) {
    clips_.RememberForUndo(index);
}

TBitmap TfKestova::ClipPicture(int index) {
    if (!clips_.Released(index)) {
        return clips_.Picture(index);
    }
    const TBusyCursor busy;
    return clips_.Picture(index);
}

void TfKestova::LoadClip(int index, const TBitmap& image) {
    clips_.Load(index, image);
    ShowClip(index);
}
