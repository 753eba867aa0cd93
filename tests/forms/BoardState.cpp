/*
 * Writes numbers into pictures, reads them back, and judges snapshots of the Clip board.
 * BrokenShape looks at one snapshot alone, DifferenceFromModel sets it against the model, and
 * LostUnsavedImage compares the snapshots before and after a command. Each of these checks returns
 * nullopt when all is well and otherwise a text for the test's failure message.
 */
#include "BoardState.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/image/Bitmap.h"

namespace {

// The second half of a picture's identity beside its colour. Number 7 gives 3 + 2 = 5 wide and 2 +
// 1 = 3 high; the sizes repeat after 15 numbers.
QSize SizeOf(int number) {
    return {3 + number % 5, 2 + number % 3};
}

template <typename T>
std::string Listed(const std::vector<T>& values) {
    std::ostringstream text;
    for (const T& value : values) {
        text << value << ' ';
    }
    return text.str();
}

// The pictures that are unsaved: in a Clip with flag 1, or in the undo slot with its flag 1.
std::set<int> UnsavedPictures(const BoardState& board) {
    // A set, so a picture held both in a Clip and in the undo slot counts once and is missing only
    // when neither place holds it unsaved.
    std::set<int> unsaved;
    for (size_t i = 0; i < board.images.size(); ++i) {
        if (board.images[i] > 0 && board.flags[i] == 1) {
            unsaved.insert(board.images[i]);
        }
    }
    if (board.undoImage > 0 && board.undoFlag == 1) {
        unsaved.insert(board.undoImage);
    }
    return unsaved;
}

std::tuple<int, int, int> UndoSlotOf(const BoardState& board) {
    return {board.undoClip, board.undoImage, board.undoFlag};
}

// These are the commands whose counterparts in ClipBoardModel call Remember.
bool OverwritesUndoSlot(ModelCommand::Kind kind) {
    using Kind = ModelCommand::Kind;
    return kind == Kind::Paste || kind == Kind::Delete || kind == Kind::DropOff ||
           kind == Kind::DropOn;
}

// Asked only about a picture that was unsaved before the command and is no longer so after it. An
// answer of false makes the command a loss.
bool MayRemove(int picture, const BoardState& before, const BoardState& after,
               const ModelCommand& command, bool questionAnswered) {
    using Kind = ModelCommand::Kind;
    const bool inClipAfter =
        std::find(after.images.begin(), after.images.end(), picture) != after.images.end();
    switch (command.kind) {
        case Kind::ClearAll:
            return questionAnswered;
        case Kind::Undo:
            // Undo may replace just the image in the Clip it restores, which is the undo Clip of
            // the earlier snapshot. That index must lie within before.images.
            return before.images[before.undoClip] == picture;
        case Kind::SaveAll:
            // Saving clears the flag, so the picture leaves the unsaved set but must still be
            // found in a Clip.
            return inClipAfter;
        case Kind::CrashRestore:
            // Answered No, or a session without images in its Clips: it goes unasked.
            return !command.yes || std::all_of(before.images.begin(), before.images.end(),
                                               [](int image) { return image == 0; });
        default:
            // The command must really have overwritten the slot. If the slot is the same before
            // and after, its picture cannot have gone this way.
            return OverwritesUndoSlot(command.kind) && before.undoImage == picture &&
                   UndoSlotOf(after) != UndoSlotOf(before);
    }
}

}  // namespace

// Spreads the number over 24 bits of colour: 258 becomes red 0, green 1, blue 2, in a picture of 6
// x 2. Number 0 would read back like an empty Clip, so usable numbers start at 1.
QImage NumberedPicture(int number) {
    QImage image(SizeOf(number), QImage::Format_RGB32);
    image.fill(qRgb(number >> 16 & 255, number >> 8 & 255, number & 255));
    return image;
}

int PictureNumber(const TBitmap& bitmap) {
    if (bitmap.Empty()) {
        return 0;
    }
    const QRgb pixel = bitmap.Image().pixel(0, 0);
    const int number = qRed(pixel) << 16 | qGreen(pixel) << 8 | qBlue(pixel);
    // The size is worked out again from the colour, so a foreign picture whose first pixel happens
    // to give some number is still told apart, unless its size fits too.
    return bitmap.Image().size() == SizeOf(number) ? number : -1;
}

std::optional<std::string> BrokenShape(const BoardState& board) {
    // Breaches are gathered instead of returned at the first one, so a single failure message
    // tells them all.
    std::ostringstream broken;
    const auto count = static_cast<size_t>(board.clipCount);
    if (board.clipCount <= 0 || board.clipCount % 6 != 0) {
        broken << "ClipCt " << board.clipCount << " is no positive multiple of 6; ";
    }
    if (std::any_of(board.widgetCounts.begin(), board.widgetCounts.end(),
                    [count](size_t length) { return length != count; })) {
        broken << "thumbnails and frames " << Listed(board.widgetCounts) << "differ from ClipCt; ";
    }
    if (board.selected < 0 || board.selected >= board.clipCount) {
        broken << "selection " << board.selected << " outside the grid; ";
    }
    if (board.undoClip < 0 || board.undoClip >= board.clipCount) {
        broken << "undo slot " << board.undoClip << " outside the grid; ";
    }
    if (std::any_of(board.flags.begin(), board.flags.end(),
                    [](int f) { return f != 0 && f != 1; })) {
        broken << "unsaved flags other than 0 or 1: " << Listed(board.flags);
    }
    if (broken.str().empty()) {
        return std::nullopt;
    }
    return broken.str();
}

std::optional<std::string> DifferenceFromModel(const BoardState& board,
                                               const ClipBoardModel& model) {
    std::ostringstream difference;
    if (board.images != model.images) {
        difference << "\n  pictures " << Listed(board.images) << "\n  expected "
                   << Listed(model.images);
    }
    if (board.flags != model.flags) {
        difference << "\n  flags " << Listed(board.flags) << "\n  expected " << Listed(model.flags);
    }
    if (board.selected != model.selected) {
        difference << "\n  selection " << board.selected << ", expected " << model.selected;
    }
    if (board.undoClip != model.undoClip || board.undoImage != model.undoImage ||
        board.undoFlag != model.undoFlag) {
        difference << "\n  undo slot (Clip, picture, flag) " << board.undoClip << ' '
                   << board.undoImage << ' ' << board.undoFlag << ", expected " << model.undoClip
                   << ' ' << model.undoImage << ' ' << model.undoFlag;
    }
    if (difference.str().empty()) {
        return std::nullopt;
    }
    return "the window differs from the model:" + difference.str();
}

std::optional<std::string> LostUnsavedImage(const BoardState& before, const BoardState& after,
                                            const ModelCommand& command, bool questionAnswered) {
    // A picture still in a Clip but with flag 0 is not in this set, so it has to pass MayRemove as
    // well.
    const std::set<int> kept = UnsavedPictures(after);
    for (const int picture : UnsavedPictures(before)) {
        if (!kept.contains(picture) &&
            !MayRemove(picture, before, after, command, questionAnswered)) {
            return "unsaved picture #" + std::to_string(picture) + " is gone without a question";
        }
    }
    return std::nullopt;
}
