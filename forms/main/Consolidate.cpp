// Moving the occupied Clips to the front and trimming surplus empty rows.
#include "forms/main/ClipScans.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PaintBox.h"

#include <QCheckBox>
#include <algorithm>

void TfKestova::bConsClick() {
    MarkOccupiedClips();
    const std::vector<int>& isOccupiedFlag = clips_.OccupiedMarks();
    if (FirstEmpty(isOccupiedFlag) < 0 || FirstOccupied(isOccupiedFlag) < 0) {
        return;
    }
    // The undo slot follows its Clip: an Undo must give the image back where it belongs, never
    // over an image that the compaction moved into the slot's old place.
    const bool undoClipWasEmpty = clips_.Empty(clips_.UndoIndex());
    CompactClips();
    if (undoClipWasEmpty && !clips_.Empty(clips_.UndoIndex())) {
        clips_.SetUndoIndex(FirstEmpty(isOccupiedFlag));
    }
    if (cbTrim->isChecked()) {
        TrimEmptyClips();
    }
}

void TfKestova::MarkOccupiedClips() {
    clips_.MarkOccupied();
}

void TfKestova::CompactClips() {
    // Every Clip between an empty slot and the Clip moved into it has just been found empty,
    // so the search for the next occupied Clip never has to look back.
    const std::vector<int>& isOccupiedFlag = clips_.OccupiedMarks();
    const int ClipCt = clips_.Count();
    int next = 0;
    for (int slot = 0; slot < ClipCt; ++slot) {
        if (isOccupiedFlag[slot] > 0) {
            continue;
        }
        next = std::max(next, slot + 1);
        while (next < ClipCt && isOccupiedFlag[next] <= 0) {
            ++next;
        }
        if (next == ClipCt) {
            return;
        }
        // Both thumbnails show their Clip anew from the board's report, not each other's
        // picture: the old one may have been flooded by a change of the empty-Clip colour.
        clips_.Move(next, slot);
    }
}

void TfKestova::TrimEmptyClips() {
    const int occupied = FirstEmpty(clips_.OccupiedMarks());
    const int empty = clips_.Count() - occupied;
    if (empty <= 6) {
        return;
    }
    const int emptyKept = empty % 6 == 0 ? 6 : empty % 6;
    ShrinkGridTo(occupied + emptyKept);
    KeepSlotsInGrid();
}

void TfKestova::ShrinkGridTo(int count) {
    RemoveClipsFrom(count);
    zi = (clips_.Count() / 6) * gapr + 22;
    zp = (clips_.Count() / 6) * gapr + 11;
    sbMain->FitContent();
}

void TfKestova::RemoveClipsFrom(int first) {
    for (int i = first; i < clips_.Count(); ++i) {
        delete PBs[i];
        delete IMs[i];
    }
    clips_.RemoveFrom(first);
    PBs.resize(first);
    IMs.resize(first);
}

void TfKestova::KeepSlotsInGrid() {
    // Every command expects the selection and the undo slot to name an existing Clip. The last
    // Clip is always empty after a trim, so an Undo there cannot overwrite an image.
    const int last = clips_.Count() - 1;
    if (clips_.UndoIndex() > last) {
        clips_.SetUndoIndex(last);
    }
    if (clips_.Selected() > last) {
        clips_.Select(last);
        RefreshFrames();
    }
}
