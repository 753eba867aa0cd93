#pragma once

#include "platform/desktop/Dialogs.h"

class QWidget;

// The dialogs the user really sees: Qt's message box, colour dialog and file dialog.
class QtDialogs : public Dialogs {
  public:
    Answer ShowMessageBox(const Message& message) override;
    std::optional<TColor> PickColor(TColor initial) override;
    std::optional<QString> PickSaveFile(const SavePicture& settings) override;
};
