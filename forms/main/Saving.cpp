// Saving Clips to files and leaving the program.
#include <QFileInfo>

#include "forms/main/Kestova.h"
#include "forms/main/SaveNames.h"
#include "platform/base/FileIO.h"
#include "platform/base/WorkAhead.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/BusyCursor.h"

namespace {

constexpr int kJpegQuality = 90;

QByteArray FileBytes(const TBitmap& bitmap, TSaveFormat format) {
    return format == TSaveFormat::Jpeg ? EncodeJpeg(bitmap, kJpegQuality) : WriteBmp(bitmap);
}

}  // namespace

void TfKestova::SaveAs1Click() {
    const int pbFlag = clips_.Selected();
    if (clips_.Empty(pbFlag) || !ExecuteSavePicture(services_.dialogs, SavePictureDialog1)) {
        return;
    }
    const TSaveFormat format = NameAsks(SavePictureDialog1.fileName, TSaveFormat::Jpeg)
                                   ? TSaveFormat::Jpeg
                                   : TSaveFormat::Bmp;
    if (format == TSaveFormat::Bmp && !NameAsks(SavePictureDialog1.fileName, TSaveFormat::Bmp)) {
        SavePictureDialog1.fileName += QStringLiteral(".bmp");
    }
    // The test is made on the name that will really be written, so the ".bmp" just added
    // cannot slip past it onto an existing file.
    const QString path = SavePictureDialog1.fileName;
    if (QFileInfo::exists(path)) {
        TApplication::Instance()->ShowMessage(QStringLiteral("File Exists.  Sorry"));
        return;
    }
    const TBusyCursor busy;
    WriteClipFile(pbFlag, path, ClipFileBytes(pbFlag, format));
}

void TfKestova::SaveAll1Click() {
    if (!AnyClipOccupied() || !ExecuteSavePicture(services_.dialogs, SavePictureDialog1)) {
        return;
    }
    const QString name = SavePictureDialog1.fileName;
    // A name asking for both formats gets both passes over the same files; BMP is written last.
    for (const TSaveFormat format : {TSaveFormat::Jpeg, TSaveFormat::Bmp}) {
        if (NameAsks(name, format)) {
            SaveAllInFormat(format, name);
        }
    }
}

void TfKestova::SaveAllInFormat(TSaveFormat format, const QString& name) {
    const TBusyCursor busy;
    std::vector<int> occupied;
    // The encoders get their own copies: the pixels are shared, not copied. A picture that left
    // memory is read back by its encoder, on another core, and leaves again once encoded.
    std::vector<TPictureSource> pictures;
    for (int i = 0; i < clips_.Count(); ++i) {
        if (!clips_.Empty(i)) {
            occupied.push_back(i);
            pictures.push_back(store_.Budget().Source(i));
        }
    }
    // Later Clips are encoded while earlier ones are written; each file is written, its flag
    // cleared and its error raised before anything of the next Clip happens.
    TWorkAhead<QByteArray> encodings(pictures.size(), [&pictures, format](std::size_t k) {
        return FileBytes(pictures[k].Get(), format);
    });
    for (const int i : occupied) {
        WriteClipFile(i, NumberedFileName(name, i), encodings.Next());
    }
}

QByteArray TfKestova::ClipFileBytes(int index, TSaveFormat format) {
    return FileBytes(ClipPicture(index), format);
}

void TfKestova::WriteClipFile(int index, const QString& path, const QByteArray& bytes) {
    WriteWholeFile(path, bytes);
    clips_.SetDirty(index, 0);
}

void TfKestova::bSaveClick() {
    if (cbSaveAll->isChecked()) {
        SaveAll1Click();
    } else {
        SaveAs1Click();
    }
}

void TfKestova::File1Click() {
    const bool occupied = AnyClipOccupied();
    SaveAs1->setEnabled(occupied);
    SaveAll1->setEnabled(occupied);
}

bool TfKestova::AnyClipOccupied() const {
    for (int i = 0; i < clips_.Count(); ++i) {
        if (!clips_.Empty(i)) {
            return true;
        }
    }
    return false;
}

bool TfKestova::AnyClipUnsaved() const {
    for (int i = 0; i < clips_.Count(); ++i) {
        if (clips_.Dirty(i) > 0) {
            return true;
        }
    }
    return false;
}

bool TfKestova::AnyUnsavedImageLeft() const {
    for (int i = 0; i < clips_.Count(); ++i) {
        if (clips_.Dirty(i) > 0 && !clips_.Empty(i)) {
            return true;
        }
    }
    return false;
}

bool TfKestova::MayEnd() {
    if (!AnyClipUnsaved()) {
        return true;
    }
    const Dialogs::Answer answer = services_.dialogs.ShowMessageBox(
        {QStringLiteral("Save the Image(s)?"), QStringLiteral("Confirm"),
         Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question});
    switch (answer) {
        case Dialogs::Answer::Yes:
            SaveAll1Click();
            // A cancelled dialog or a name of neither format saved nothing: leaving now
            // would lose the images. An empty Clip has nothing to lose.
            return !AnyUnsavedImageLeft();
        case Dialogs::Answer::No:
            return true;
        default:
            return false;
    }
}

void TfKestova::FormClose(TCloseAction& Action) {
    Action = MayEnd() ? TCloseAction::caFree : TCloseAction::caNone;
    if (Action == TCloseAction::caFree) {
        EndOnPurpose();
    }
}

void TfKestova::bExitClick() {
    if (MayEnd()) {
        EndOnPurpose();
        TApplication::Instance()->Terminate();
    }
}

void TfKestova::Exit1Click() {
    EndOnPurpose();
    TApplication::Instance()->Terminate();
}

void TfKestova::EndOnPurpose() {
    store_.Journal().EndSession();
}

void TfKestova::FinishJournal() {
    store_.Journal().FlushJournal();
}
