#pragma once

#include <QString>
#include <deque>
#include <variant>
#include <vector>

#include "platform/Dialogs.h"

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

    Answer ShowMessageBox(const Message& message) override;
    std::optional<TColor> PickColor(TColor initial) override;
    std::optional<QString> PickSaveFile(const SavePicture& settings) override;

    // The texts of the message boxes shown so far, in order.
    std::vector<QString> Texts() const;
};
