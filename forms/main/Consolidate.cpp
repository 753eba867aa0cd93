// Moving the occupied Clips to the front and trimming surplus empty rows.
#include "forms/main/ClipScans.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/Image.h"
#include "platform/PaintBox.h"

#include <QCheckBox>
#include <algorithm>

void TfKestova::bConsClick() {
    MarkOccupiedClips();
    if (FirstEmpty(isOccupiedFlag) < 0 || FirstOccupied(isOccupiedFlag) < 0) {
        return;
    }
    // The undo slot follows its Clip: an Undo must give the image back where it belongs, never
    // over an image that the compaction moved into the slot's old place.
    const bool undoClipWasEmpty = bmps[uFlag]->Empty();
    CompactClips();
    if (undoClipWasEmpty && !bmps[uFlag]->Empty()) {
        uFlag = FirstEmpty(isOccupiedFlag);
    }
    if (cbTrim->isChecked()) {
        TrimEmptyClips();
    }
}

void TfKestova::MarkOccupiedClips() {
    isOccupiedFlag.resize(ClipCt);
    for (int i = 0; i < ClipCt; ++i) {
        isOccupiedFlag[i] = bmps[i]->Width() > 0 ? 1 : 0;
    }
}

void TfKestova::CompactClips() {
    // Every Clip between an empty slot and the Clip moved into it has just been found empty,
    // so the search for the next occupied Clip never has to look back.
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
        MoveClip(next, slot);
    }
}

void TfKestova::MoveClip(int from, int to) {
    // The thumbnail takes the image itself: the old one may have been flooded by a change of
    // the empty-Clip colour.
    LoadClip(to, *bmps[from]);
    if (uFlag == from) {
        uFlag = to;
    }
    isOccupiedFlag[to] = 1;
    isDirtyFlag[to] = isDirtyFlag[from];
    ClearClip(from);
    isOccupiedFlag[from] = 0;
    isDirtyFlag[from] = 0;
}

void TfKestova::TrimEmptyClips() {
    const int occupied = FirstEmpty(isOccupiedFlag);
    const int empty = ClipCt - occupied;
    if (empty <= 6) {
        return;
    }
    const int emptyKept = empty % 6 == 0 ? 6 : empty % 6;
    RemoveClipsFrom(occupied + emptyKept);
    zi = (ClipCt / 6) * gapr + 22;
    zp = (ClipCt / 6) * gapr + 11;
    sbMain->FitContent();
    KeepSlotsInGrid();
}

void TfKestova::RemoveClipsFrom(int first) {
    for (int i = first; i < ClipCt; ++i) {
        bmps[i].reset();
        delete PBs[i];
        delete IMs[i];
    }
    ClipCt = first;
    bmps.resize(ClipCt);
    PBs.resize(ClipCt);
    IMs.resize(ClipCt);
    isDirtyFlag.resize(ClipCt);
}

void TfKestova::KeepSlotsInGrid() {
    // Every command expects the selection and the undo slot to name an existing Clip. The last
    // Clip is always empty after a trim, so an Undo there cannot overwrite an image.
    const int last = ClipCt - 1;
    if (uFlag > last) {
        uFlag = last;
    }
    if (pbFlag > last) {
        pbFlag = last;
        RefreshFrames();
    }
}
