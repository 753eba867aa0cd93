/*
 * Carries a dialog's answer back into the caller's settings, which keep their old values on
 * cancel.
 */
#include "platform/desktop/Dialogs.h"

bool TColorDialog::Execute() {
    const std::optional<TColor> picked = dialogs_.PickColor(Color);
    if (picked) {
        Color = *picked;
    }
    return picked.has_value();
}

bool ExecuteSavePicture(Dialogs& dialogs, Dialogs::SavePicture& dialog) {
    const std::optional<QString> picked = dialogs.PickSaveFile(dialog);
    if (picked) {
        dialog.fileName = WithDefaultExtension(*picked, dialog.defaultExt);
    }
    return picked.has_value();
}

QString WithDefaultExtension(const QString& name, const QString& defaultExt) {
    // Without a slash lastIndexOf gives -1, so the whole name is the file part.
    const QString filePart = name.mid(name.lastIndexOf('/') + 1);
    QString extension = defaultExt;
    extension.remove('*');
    // A dot in a folder does not count: "/x.y/pic" with "*.jpg" becomes "/x.y/pic.jpg".
    if (filePart.isEmpty() || filePart.contains('.') || extension.isEmpty()) {
        return name;
    }
    return extension.startsWith('.') ? name + extension : name + '.' + extension;
}
