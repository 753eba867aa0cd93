// Editing Clips: the clipboard, Delete, Undo, Clear All and the menus that offer them.
#include "controls/ColrBtn.h"
#include "forms/main/Kestova.h"
#include "platform/BusyCursor.h"
#include "platform/Clipboard.h"
#include "platform/Image.h"

void TfKestova::Copy1Click() {
    services_.clipboard.SetBitmap(*bmps[pbFlag]);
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
    RememberForUndo(pbFlag);
    LoadClip(pbFlag, pasted);
    isDirtyFlag[pbFlag] = 1;
}

void TfKestova::FormKeyDown(int& Key, Qt::KeyboardModifiers /*Shift*/) {
    if (Key != Qt::Key_Delete || bmps[pbFlag]->Empty()) {
        return;
    }
    RememberForUndo(pbFlag);
    isDirtyFlag[pbFlag] = 0;
    ClearClip(pbFlag);
}

void TfKestova::Undo1Click() {
    pbFlag = uFlag;
    RefreshFrames();
    if (!ubmp->Empty()) {
        LoadClip(pbFlag, *ubmp);
        isDirtyFlag[pbFlag] = uDirtyFlag;
    } else {
        ClearClip(pbFlag);
        isDirtyFlag[pbFlag] = 0;
    }
}

void TfKestova::bClearClick() {
    long long widths = 0;
    for (int i = 0; i < ClipCt; ++i) {
        widths += bmps[i]->Width();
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
    for (int i = 0; i < ClipCt; ++i) {
        ClearClip(i);
        isDirtyFlag[i] = 0;
    }
}

void TfKestova::Edit1Click() {
    Paste1->setEnabled(services_.clipboard.HasBitmap());
    Copy1->setEnabled(!bmps[pbFlag]->Empty());
    ShowFullImage1->setEnabled(!bmps[pbFlag]->Empty());
}

void TfKestova::IMPopPopup() {
    Paste6->setEnabled(services_.clipboard.HasBitmap());
    Copy6->setEnabled(!bmps[pbFlag]->Empty());
    ShowFullImage2->setEnabled(!bmps[pbFlag]->Empty());
}

void TfKestova::bBkgChanged() {
    for (int i = 0; i < ClipCt; ++i) {
        if (isDirtyFlag[i] < 1) {
            EmptyFill(i);
        }
    }
}

void TfKestova::RememberForUndo(int index) {
    uFlag = index;
    ubmp->Assign(*bmps[index]);
    uDirtyFlag = isDirtyFlag[index];
}

void TfKestova::LoadClip(int index, const TBitmap& image) {
    bmps[index]->Assign(image);
    IMs[index]->SetPicture(image);
    NameClip(index);
}
