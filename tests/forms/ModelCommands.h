#pragma once

#include <QRandomGenerator>
#include <string>
#include <vector>

// One thing the user does to the Clip board in a random sequence.
struct ModelCommand {
    enum class Kind {
        Paste,         // an image on the clipboard, then Ctrl+V
        PasteText,     // text on the clipboard, then Ctrl+V
        Delete,        // the Delete key
        Undo,          // Ctrl+Z
        ClearAll,      // "Clear All Clips", answered by `yes`
        Add,           // "Add Clips" with `count` chosen
        Consolidate,   // "Consolidate" with "Trim Empty Clips" as `yes`
        Tab,           // Tab, or Shift+Tab when `yes`
        Arrow,         // the arrow key `count`
        Click,         // a left click on thumbnail `count` modulo the number of Clips
        DropSeveral,   // `images` dropped together
        DropOff,       // `images[0]` dropped off the selected Clip
        DropOn,        // `images[0]` dropped on the selected Clip, the question answered by `yes`
        SaveAll,       // "Save Clips" with "Save All Clips"; the dialog answered by `yes`
        SaveAllLost,   // the same into a folder that vanished after the dialog
        CrashRestore,  // the program killed and started again; its question answered by `yes`
    };
    Kind kind = Kind::Tab;
    bool yes = false;
    int count = 0;
    // Image numbers of pasted or dropped pictures; 0 is a dropped file whose name is not taken.
    std::vector<int> images;
};

using ModelSequence = std::vector<ModelCommand>;

// A sequence of `steps` commands drawn from `random`; pictures are numbered from 1 upwards.
ModelSequence RandomSequence(QRandomGenerator& random, int steps);

// The sequence as a line a developer can read back, such as "Paste#3 Tab Undo ClearAll(OK)".
std::string Describe(const ModelSequence& sequence);
