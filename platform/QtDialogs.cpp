/*
 * Shows the program's message, colour and save dialogs with Qt's widgets, translating the request
 * into Qt's terms and the user's choice back. Each dialog is modal and takes the active window as
 * its parent. A dismissed colour or save dialog gives nullopt, while a message box gives an answer
 * in every case.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QMessageBox::Icon ToQtIcon(Dialogs::Icon icon) {
    switch (icon) {
        case Dialogs::Icon::None:
            return QMessageBox::NoIcon;
        case Dialogs::Icon::Information:
            return QMessageBox::Information;
        case Dialogs::Icon::Warning:
            return QMessageBox::Warning;
        case Dialogs::Icon::Error:
            return QMessageBox::Critical;
        case Dialogs::Icon::Question:
            return QMessageBox::Question;
    }
    // Reached only by a value outside the enumeration, since every listed icon returns above.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(Dialogs::Buttons buttons) {
    switch (buttons) {
        case Dialogs::Buttons::OK:
            return QMessageBox::Ok;
        case Dialogs::Buttons::OKCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Dialogs::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Dialogs::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Filters are written "Description|patterns|Description|patterns"; Qt wants
// "Description (patterns);;...".
QStringList ToQtFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Takes the parts in pairs: "Bitmap|*.bmp;*.dib|All|*.*" gives "Bitmap (*.bmp *.dib)" and "All
    // (*.*)". A last part without a partner is dropped, and an empty filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // Qt takes the patterns from the parentheses, so a description that already has some is
        // passed on as it is and its separate patterns go unused.
        if (!description.contains('(')) {
            description += " (" + patterns + ")";
        }
        filters << description;
    }
    return filters;
}

}  // namespace

Dialogs::Answer QtDialogs::ShowMessageBox(const Message& message) {
    QMessageBox box(ToQtIcon(message.icon), message.caption, message.text,
                    ToQtButtons(message.buttons), QApplication::activeWindow());
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::OK;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        // A result that is none of the four buttons becomes the answer that commits to least: OK
        // where that is the only button, No for YesNo, Cancel for both sets that have one.
        default:
            return message.buttons == Buttons::OK      ? Answer::OK
                   : message.buttons == Buttons::YesNo ? Answer::No
                                                       : Answer::Cancel;
    }
}

std::optional<TColor> QtDialogs::PickColor(TColor initial) {
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow());
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return FromQColor(chosen);
}

std::optional<QString> QtDialogs::PickSaveFile(const SavePicture& settings) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(ToQtFilters(settings.filter));
    // No default suffix here: ExecuteSavePicture adds the default extension for every dialog
    // alike, the scripted ones of the tests included.
    // The caller asks about existing files itself, with its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!settings.fileName.isEmpty()) {
        dialog.selectFile(settings.fileName);
    }
    // An accepted dialog is still checked for an empty selection, because constFirst() needs at
    // least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}
