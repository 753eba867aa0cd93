/*
 * Keeps the Clips in parallel vectors, with one undo slot beside them, and announces what each
 * command did. A command first brings pictures, flags and counts to their final state and only
 * then emits, so a listener can read the board from its slot. Put changes a Clip silently for the
 * commands that load a picture, and a running counter stamps pictures as they are used. Indexes
 * are not checked here: callers pass ones below ClipCt.
 */
#include "clips/Board.h"

void TBoard::Select(int index) {
    pbFlag = index;
    emit Changed();
}

void TBoard::SetUndoIndex(int index) {
    uFlag = index;
    emit Changed();
}

void TBoard::SetDirty(int index, int flag) {
    isDirtyFlag[index] = flag;
    emit Changed();
}

void TBoard::Replace(int index, const TBitmap& image, std::optional<int> flag) {
    // The undo copy must be taken first, for Put overwrites both the picture and the flag.
    RememberForUndo(index);
    Put(index, image, flag);
    emit Changed();
    emit ClipChanged(index);
}

void TBoard::Fill(int index, const TBitmap& image, int flag) {
    Put(index, image, flag);
    emit Changed();
    emit ClipChanged(index);
}

void TBoard::Undo() {
    const int index = uFlag;
    pbFlag = index;
    if (!ubmp.Empty()) {
        bmps[index] = ubmp;
        // Restoring counts as a use, so the picture gets a new stamp and is among the last to be
        // released.
        Touch(bmps[index]);
        isDirtyFlag[index] = uDirtyFlag;
    } else {
        bmps[index].Clear();
        isDirtyFlag[index] = 0;
    }
    emit Changed();
    emit ClipChanged(index);
}

void TBoard::ClearAll() {
    for (int i = 0; i < ClipCt; ++i) {
        bmps[i].Clear();
        isDirtyFlag[i] = 0;
    }
    emit Changed();
    for (int i = 0; i < ClipCt; ++i) {
        emit ClipChanged(i);
    }
}

void TBoard::Put(int index, const TBitmap& image, std::optional<int> flag) {
    // A file of no bytes empties the Clip.
    if (image.Empty()) {
        bmps[index].Clear();
    } else {
        bmps[index].Load(image);
        Touch(bmps[index]);
    }
    if (flag) {
        isDirtyFlag[index] = *flag;
    }
}

void TBoard::RememberForUndo(int index) {
    uFlag = index;
    ubmp = bmps[index];
    uDirtyFlag = isDirtyFlag[index];
}

void TBoard::Touch(TPictureSlot& slot) {
    // The counter grows before it is stored: the first use gets 1, the next 2, and a larger stamp
    // means a later use.
    slot.lastUse = ++clock_;
}

void TBoard::MarkOccupied() {
    // The marks get their size here and nowhere else. Move writes them by index, so they must be
    // taken after the number of Clips last grew.
    isOccupiedFlag.resize(ClipCt);
    for (int i = 0; i < ClipCt; ++i) {
        isOccupiedFlag[i] = bmps[i].Empty() ? 0 : 1;
    }
}

std::vector<int> TBoard::Occupancy() const {
    std::vector<int> occupied;
    occupied.reserve(bmps.size());
    for (const TPictureSlot& slot : bmps) {
        occupied.push_back(slot.Empty() ? 0 : 1);
    }
    return occupied;
}

// The two indexes must differ, because `from` is cleared after the copy. The selection stays where
// it is.
void TBoard::Move(int from, int to) {
    bmps[to] = bmps[from];
    if (uFlag == from) {
        uFlag = to;
    }
    isOccupiedFlag[to] = 1;
    isDirtyFlag[to] = isDirtyFlag[from];
    bmps[from].Clear();
    isOccupiedFlag[from] = 0;
    isDirtyFlag[from] = 0;
    emit Changed();
    emit ClipChanged(to);
    emit ClipChanged(from);
}

void TBoard::Add(int count) {
    ClipCt += count;
    bmps.resize(ClipCt);
    isDirtyFlag.resize(ClipCt, 0);
    emit Changed();
}

void TBoard::RemoveFrom(int first) {
    ClipCt = first;
    bmps.resize(ClipCt);
    isDirtyFlag.resize(ClipCt);
    emit Changed();
}

TBoardSnapshot TBoard::Snapshot() const {
    TBoardSnapshot board;
    board.clipCount = ClipCt;
    board.selected = pbFlag;
    for (int i = 0; i < ClipCt; ++i) {
        if (!bmps[i].Empty()) {
            // Empty Clips are left out and the index keeps the gaps: with Clips 0 and 3 of 5
            // occupied, the snapshot has two entries and a count of 5.
            board.clips.push_back({i, isDirtyFlag[i], bmps[i].Pixels(), bmps[i].Record()});
        }
    }
    board.undoIndex = uFlag;
    board.undoFlag = uDirtyFlag;
    if (!ubmp.Empty()) {
        board.undoImage = ubmp.Pixels();
        board.undoRecord = ubmp.Record();
    }
    return board;
}

void TBoard::Rebuild(const TBoardSnapshot& board) {
    ClipCt = board.clipCount;
    bmps.assign(ClipCt, TPictureSlot());
    isDirtyFlag.assign(ClipCt, 0);
    for (const TBoardSnapshot::Clip& clip : board.clips) {
        bmps[clip.index].Load(clip.image);
        isDirtyFlag[clip.index] = clip.flag;
    }
    ubmp.Load(board.undoImage);
    uFlag = board.undoIndex;
    uDirtyFlag = board.undoFlag;
    pbFlag = board.selected;
    emit Changed();
    for (int i = 0; i < ClipCt; ++i) {
        emit ClipChanged(i);
    }
}

void TBoard::MarkUsed(int index) {
    Touch(bmps[index]);
}

void TBoard::ReleasePicture(int index) {
    bmps[index].Release();
    // Changed is not emitted: the Clip still holds the same image, so there is nothing new for the
    // journal to keep.
    emit ClipChanged(index);
}

void TBoard::ReleaseUndoPicture() {
    ubmp.Release();
}

void TBoard::ReturnPicture(int index, const TBitmap& pixels) {
    bmps[index].Return(pixels);
}
