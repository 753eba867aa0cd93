#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "platform/desktop/Dialogs.h"

// Dialogs for tests: records everything shown and answers from queues the test fills.
// A dialog that needs a choice the test did not script fails the test and is cancelled, so a
// forgotten dialog never hangs a test. A box with only OK needs no script.
class ScriptedDialogs : public Dialogs {
  public:
    std::vector<Message> messages;
    std::vector<TColor> colorRequests;
    std::vector<SavePicture> saveRequests;

    std::deque<Answer> answers;
    std::deque<std::optional<TColor>> colors;
    std::deque<std::optional<QString>> saveNames;

    // Runs while the colour dialog is open, to look at the screen behind it.
    std::function<void()> whileColorDialogOpen;
    // Runs while the save dialog is open, as the user may change the disk meanwhile.
    std::function<void()> whileSaveDialogOpen;

    Answer ShowMessageBox(const Message& message) override;
    std::optional<TColor> PickColor(TColor initial) override;
    std::optional<QString> PickSaveFile(const SavePicture& settings) override;

    // The texts of the message boxes shown so far, in order.
    std::vector<QString> Texts() const;
};
