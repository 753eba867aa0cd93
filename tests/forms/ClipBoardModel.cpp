/*
 * Plays the board's commands on two parallel vectors, an image number and an unsaved flag for each
 * Clip, together with a selection and a single undo slot. Commands that overwrite one Clip first
 * let Remember copy its content to the slot; Undo writes that content back. Both vectors must keep
 * the same length, and Arrow and Trim count on a length that is a multiple of 6.
 */
#include "ClipBoardModel.h"

#include <algorithm>

bool ClipBoardModel::AnyOccupied() const {
    return std::any_of(images.begin(), images.end(), [](int image) { return image != 0; });
}

int ClipBoardModel::FirstEmpty() const {
    const auto empty = std::find(images.begin(), images.end(), 0);
    return empty == images.end() ? -1 : static_cast<int>(empty - images.begin());
}

// Has to run before the Clip is changed, since it copies what the Clip holds at that moment.
void ClipBoardModel::Remember(int clip) {
    undoClip = clip;
    undoImage = images[clip];
    undoFlag = flags[clip];
}

void ClipBoardModel::Paste(int image) {
    Remember(selected);
    images[selected] = image;
    flags[selected] = 1;
}

void ClipBoardModel::Delete() {
    // Deleting an empty Clip returns before Remember, so the undo slot keeps its earlier content.
    if (images[selected] == 0) {
        return;
    }
    Remember(selected);
    images[selected] = 0;
    flags[selected] = 0;
}

// Moves the selection to the restored Clip. The slot is left as it is, so a second Undo in a row
// changes nothing more. An empty image gets flag 0, whatever flag was stored.
void ClipBoardModel::Undo() {
    selected = undoClip;
    images[selected] = undoImage;
    flags[selected] = undoImage != 0 ? undoFlag : 0;
}

// The selection and the undo slot are left alone, so an Undo afterwards still brings back the
// remembered image.
void ClipBoardModel::ClearAll() {
    std::fill(images.begin(), images.end(), 0);
    std::fill(flags.begin(), flags.end(), 0);
}

void ClipBoardModel::Add(int count) {
    images.resize(images.size() + count, 0);
    flags.resize(flags.size() + count, 0);
}

// Packs the images to the front in their order. With images 5 in Clip 1 and 7 in Clip 3, they end
// in Clips 0 and 1. An undo slot at Clip 3 has one occupied Clip before it and moves to 1; one at
// the empty Clip 0 moves to 2; one at the empty Clip 9 stays. A full or an empty board returns
// early and is not trimmed either.
void ClipBoardModel::Consolidate(bool trim) {
    const int empty = FirstEmpty();
    if (empty < 0 || !AnyOccupied()) {
        return;
    }
    std::vector<int> keptImages;
    std::vector<int> keptFlags;
    for (int i = 0; i < Count(); ++i) {
        if (images[i] != 0) {
            keptImages.push_back(images[i]);
            keptFlags.push_back(flags[i]);
        }
    }
    const int occupied = static_cast<int>(keptImages.size());
    // The undo slot follows its Clip; one whose Clip was empty goes to the first empty Clip.
    undoClip = images[undoClip] != 0
                   ? static_cast<int>(std::count_if(images.begin(), images.begin() + undoClip,
                                                    [](int image) { return image != 0; }))
                   : (undoClip < occupied ? occupied : undoClip);
    std::fill(images.begin(), images.end(), 0);
    std::fill(flags.begin(), flags.end(), 0);
    std::copy(keptImages.begin(), keptImages.end(), images.begin());
    std::copy(keptFlags.begin(), keptFlags.end(), flags.begin());
    if (trim) {
        Trim(occupied);
    }
}

// Expects the images already packed at the front, as the tail is cut off. Of 18 Clips with 5
// occupied, 13 are empty, 13 % 6 = 1 is kept, and 6 Clips remain. With 6 occupied, 12 are empty
// and a whole row of 6 is kept, giving 12 Clips.
void ClipBoardModel::Trim(int occupied) {
    const int empty = Count() - occupied;
    if (empty <= 6) {
        return;
    }
    const int kept = occupied + (empty % 6 == 0 ? 6 : empty % 6);
    images.resize(kept);
    flags.resize(kept);
    // Our choice where the rules leave it open: a selection or undo slot beyond the grid moves
    // to its last Clip, which a trim always leaves empty.
    selected = std::min(selected, kept - 1);
    undoClip = std::min(undoClip, kept - 1);
}

void ClipBoardModel::Tab(bool backwards) {
    // Going back adds Count() - 1 instead of subtracting 1, which keeps the left side of % from
    // being negative: from Clip 0 of 18, 17 % 18 selects Clip 17.
    selected = (selected + (backwards ? Count() - 1 : 1)) % Count();
}

// Wraps within the row or the column. From Clip 14 of 18, in row 2 and column 2, Down gives row 3
// % 3 = 0 and so Clip 2. A key other than Down, Up and Left counts as Right.
void ClipBoardModel::Arrow(Qt::Key key) {
    const int rows = Count() / 6;
    const int row = selected / 6;
    const int column = selected % 6;
    switch (key) {
        case Qt::Key_Down:
            selected = (row + 1) % rows * 6 + column;
            break;
        case Qt::Key_Up:
            selected = (row + rows - 1) % rows * 6 + column;
            break;
        case Qt::Key_Left:
            selected = row * 6 + (column + 5) % 6;
            break;
        default:
            selected = row * 6 + (column + 1) % 6;
            break;
    }
}

std::vector<QString> ClipBoardModel::DropSeveral(const std::vector<int>& files) {
    if (FirstEmpty() < 0) {
        return {QStringLiteral("No empty Clips")};
    }
    std::vector<QString> boxes;
    if (AnyOccupied()) {
        // The trailing blank and the blank before each number together make the double space in
        // "Clip  0 in use".
        QString text = QStringLiteral("Clip ");
        for (int i = 0; i < Count(); ++i) {
            if (images[i] != 0) {
                text += QStringLiteral(" %1").arg(i);
            }
        }
        boxes.push_back(text + QStringLiteral(" in use and will not be overwritten"));
    }
    // A file whose name is not taken leaves its Clip to the next file.
    auto file = files.begin();
    // Occupied Clips are passed over without using up a file. Files {0, 4, 5} on Clips {0, 9, 0}
    // put 4 in Clip 0 and 5 in Clip 2. Files left when the Clips run out are not mentioned in a
    // box, and the undo slot is not touched.
    for (int j = 0; j < Count(); ++j) {
        file = std::find_if(file, files.end(), [](int image) { return image != 0; });
        if (file == files.end()) {
            break;
        }
        if (images[j] == 0) {
            images[j] = *file++;
            flags[j] = 1;
        }
    }
    return boxes;
}

std::vector<QString> ClipBoardModel::DropOff(int file) {
    const int k = FirstEmpty();
    if (k < 0) {
        return {QStringLiteral("No Available Clips")};
    }
    if (file != 0) {
        // The flag is left as it was on this path.
        Remember(k);
        images[k] = file;
    }
    // The box appears even when the file is not taken, and the selection does not move to Clip k.
    return {QStringLiteral("Empty Clip at %1").arg(k)};
}

std::vector<QString> ClipBoardModel::DropOn(int file, bool replace) {
    std::vector<QString> boxes;
    // The question comes before the file is looked at, so a file that is not taken still asks
    // about an occupied Clip.
    if (images[selected] != 0) {
        boxes.push_back(QStringLiteral("Replace Image?"));
        if (!replace) {
            return boxes;
        }
    }
    if (file != 0) {
        Remember(selected);
        images[selected] = file;
        flags[selected] = 1;
    }
    return boxes;
}

std::vector<int> ClipBoardModel::SaveAll() {
    std::vector<int> written;
    for (int i = 0; i < Count(); ++i) {
        // Occupancy decides, not the flag, so images already saved are written again.
        if (images[i] != 0) {
            written.push_back(i);
            flags[i] = 0;
        }
    }
    return written;
}

bool ClipBoardModel::SaveSelected() {
    if (images[selected] == 0) {
        return false;
    }
    flags[selected] = 0;
    return true;
}
