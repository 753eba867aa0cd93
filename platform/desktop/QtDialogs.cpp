#include "platform/desktop/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include "platform/desktop/FileFilters.h"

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

// The width a window needs to show `caption` whole in its title bar: the caption in a bold face
// (the one window managers commonly use) and room for the title bar's buttons and margins.
int CaptionWidth(const QString& caption) {
    constexpr int kTitleBarButtonsAndMargins = 160;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarButtonsAndMargins;
}

// Qt sizes a message box by its text and buttons only; a spacer across its grid widens it to
// what the caption needs, as the platform's boxes are.
void WidenToCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid) {
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

Dialogs::Answer QtDialogs::ShowMessageBox(const Message& message) {
    QMessageBox box(ToQtIcon(message.icon), message.caption, message.text,
                    ToQtButtons(message.buttons), QApplication::activeWindow());
    WidenToCaption(box);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::OK;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            return Answer::None;
    }
}

std::optional<TColor> QtDialogs::PickColor(TColor initial) {
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow());
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return FromQColor(chosen);
}

std::optional<QString> QtDialogs::PickSaveFile(const SavePicture& settings) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(ToQtNameFilters(settings.filter));
    // No default suffix here: ExecuteSavePicture adds the default extension for every dialog
    // alike, the scripted ones of the tests included.
    // The caller asks about existing files itself, with its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!settings.fileName.isEmpty()) {
        dialog.selectFile(settings.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}
