#pragma once

#include <QString>
#include <optional>

#include "platform/image/Color.h"

// Every modal dialog of the program goes through this interface, so tests can script the
// answers and check what the user was shown.
class Dialogs {
  public:
    enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Warning, Error, Question };
    // None: the box ended without a button (the program ending, the display gone), which
    // never stands for an answer that loses something.
    enum class Answer { OK, Cancel, Yes, No, None };

    struct Message {
        QString text;
        QString caption;
        Buttons buttons = Buttons::OK;
        Icon icon = Icon::None;
    };

    // The settings of the save-picture dialog; `fileName` is the name it starts with.
    struct SavePicture {
        QString filter;
        QString defaultExt;
        QString fileName;
    };

    virtual ~Dialogs() = default;

    // A modal message box. Escape or closing its window is its Cancel (No for a Yes/No
    // question, OK when there is only OK); its loop ended from outside, without a button, is
    // None.
    virtual Answer ShowMessageBox(const Message& message) = 0;
    // The colour dialog opened on `initial`; nothing when the user cancels.
    virtual std::optional<TColor> PickColor(TColor initial) = 0;
    // The save-picture dialog; the chosen full path, or nothing when the user cancels.
    virtual std::optional<QString> PickSaveFile(const SavePicture& settings) = 0;
};

// Shows the save-picture dialog. On OK, `dialog.fileName` becomes the chosen name, with the
// default extension added when the name's file part has none, and the result is true.
bool ExecuteSavePicture(Dialogs& dialogs, Dialogs::SavePicture& dialog);

// `name` as the save-picture dialog returns it: a file part without a dot gets `defaultExt`
// ("*.jpg", ".jpg" and "jpg" all add ".jpg").
QString WithDefaultExtension(const QString& name, const QString& defaultExt);

// The colour dialog a colour button owns: it remembers the colour it opens on.
class TColorDialog {
  public:
    explicit TColorDialog(Dialogs& dialogs) : dialogs_(dialogs) {}
    TColor Color = clWhite;
    // Shows the dialog; on OK, Color is the chosen colour.
    bool Execute();

  private:
    Dialogs& dialogs_;
};
