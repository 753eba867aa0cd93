/*
 * Each dialog records its request first, then takes the front of its own queue, so a request is
 * kept even when no answer was scripted for it.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

Dialogs::Answer ScriptedDialogs::ShowMessageBox(const Message& message) {
    messages.push_back(message);
    // A box with only OK falls back to OK just when the queue is empty; otherwise it uses up the
    // next answer, even one meant for a later question.
    if (answers.empty()) {
        if (message.buttons == Buttons::OK) {
            return Answer::OK;
        }
        ADD_FAILURE() << "unscripted message box: " << message.text.toStdString();
        return Answer::None;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<TColor> ScriptedDialogs::PickColor(TColor initial) {
    colorRequests.push_back(initial);
    // Runs before the queue is checked, so the callback may still add the answer.
    if (whileColorDialogOpen) {
        whileColorDialogOpen();
    }
    if (colors.empty()) {
        ADD_FAILURE() << "unscripted colour dialog";
        return std::nullopt;
    }
    const std::optional<TColor> answer = colors.front();
    colors.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::PickSaveFile(const SavePicture& settings) {
    saveRequests.push_back(settings);
    if (whileSaveDialogOpen) {
        whileSaveDialogOpen();
    }
    if (saveNames.empty()) {
        ADD_FAILURE() << "unscripted save dialog";
        return std::nullopt;
    }
    // A queued nullopt is a scripted cancel: unlike an empty queue, it does not fail the test.
    const std::optional<QString> answer = saveNames.front();
    saveNames.pop_front();
    return answer;
}

std::vector<QString> ScriptedDialogs::Texts() const {
    std::vector<QString> texts;
    for (const Message& message : messages) {
        texts.push_back(message.text);
    }
    return texts;
}
