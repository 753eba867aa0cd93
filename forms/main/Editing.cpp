// Editing Clips: the clipboard, Delete, Undo, Clear All and the menus that offer them.
#include "controls/ColrBtn.h"
#include "forms/main/Kestova.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/BusyCursor.h"

void TfKestova::Copy1Click() {
    services_.clipboard.SetBitmap(ClipPicture(clips_.Selected()));
}

void TfKestova::Copy6Click() {
    Copy1Click();
}

void TfKestova::Paste1Click() {
    PasteOffered(services_.clipboard.ImageOffer());
}

void TfKestova::PasteByKeys() {
    const std::optional<TImageOffer> offer = services_.clipboard.ImageOffer();
    EnableEditItems(offer.has_value());
    if (Paste1->isEnabled()) {
        PasteOffered(offer);
    }
}

void TfKestova::PasteOffered(const std::optional<TImageOffer>& offer) {
    if (!offer) {
        return;
    }
    {
        const TBusyCursor busy;
        // Read first: an image the owner cannot deliver leaves the Clip and the undo slot alone.
        if (const std::optional<TBitmap> pasted = services_.clipboard.GetBitmap(*offer)) {
            clips_.Replace(clips_.Selected(), *pasted, 1);
            return;
        }
    }
    // The user gave up waiting: said as an error is, once the busy cursor is gone.
    TApplication::Instance()->ShowException(
        QStringLiteral("The paste was cancelled; the Clip is unchanged"));
}

void TfKestova::FormKeyDown(int& Key, Qt::KeyboardModifiers /*Shift*/) {
    const int pbFlag = clips_.Selected();
    if (Key != Qt::Key_Delete || clips_.Empty(pbFlag)) {
        return;
    }
    clips_.Replace(pbFlag, TBitmap(), 0);
}

void TfKestova::Undo1Click() {
    // The undo image goes back as it is, so one that left memory needs no reading.
    clips_.Undo();
    RefreshFrames();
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
        if (answer != Dialogs::Answer::OK) {
            return;
        }
    }
    clips_.ClearAll();
}

void TfKestova::Edit1Click() {
    EnableEditItems(services_.clipboard.ImageOffer().has_value());
}

void TfKestova::EnableEditItems(bool imageOffered) {
    Paste1->setEnabled(imageOffered);
    Copy1->setEnabled(!clips_.Empty(clips_.Selected()));
    ShowFullImage1->setEnabled(!clips_.Empty(clips_.Selected()));
}

void TfKestova::IMPopPopup() {
    Paste6->setEnabled(services_.clipboard.ImageOffer().has_value());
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

TBitmap TfKestova::ClipPicture(int index) {
    if (!clips_.Released(index)) {
        return store_.Budget().FetchPicture(index);
    }
    const TBusyCursor busy;
    return store_.Budget().FetchPicture(index);
}
