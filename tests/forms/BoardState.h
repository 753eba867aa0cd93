#pragma once

#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "ClipBoardModel.h"
#include "ModelCommands.h"

class TBitmap;

// A picture that carries its number in its colour and size, so any copy of it tells which it is.
QImage NumberedPicture(int number);
// The number of the picture a bitmap holds: 0 when empty, -1 when it is no numbered picture.
int PictureNumber(const TBitmap& bitmap);

// The Clip board as the main window holds it, pictures read back as numbers.
struct BoardState {
    int clipCount = 0;
    // The thumbnails and the frames in the grid.
    std::vector<size_t> widgetCounts;
    std::vector<int> images;
    std::vector<int> flags;
    int selected = 0;
    int undoClip = 0;
    int undoImage = 0;
    int undoFlag = 0;
};

// What must hold after every command whatever it was; a description of the first breach.
std::optional<std::string> BrokenShape(const BoardState& board);

// Where the window differs from the model.
std::optional<std::string> DifferenceFromModel(const BoardState& board,
                                               const ClipBoardModel& model);

// An image not yet saved may leave the program's keeping only through a command that the rules
// define as removing it:
// - Clear All, after its question was answered OK;
// - Undo, which replaces the image of the Clip it restores (there is no redo);
// - Paste, Delete or a single dropped file, which overwrite the single-level undo slot;
// - a restart after a crash answered No, or whose session held no image in a Clip.
// Anything else must keep it, unsaved, in a Clip or in the undo slot, or, for Save All, in a
// Clip whose file has been written. `questionAnswered` tells whether a question got OK.
std::optional<std::string> LostUnsavedImage(const BoardState& before, const BoardState& after,
                                            const ModelCommand& command, bool questionAnswered);
