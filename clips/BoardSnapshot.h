#pragma once

#include <QString>
#include <vector>

#include "platform/image/Bitmap.h"

// What rebuilds the Clip board after a crash: the number of Clips, the selection, every
// occupied Clip with its unsaved flag, and the undo slot.
//
// A record name, when given, is the journal record that keeps an image; an image whose pixels
// left memory is empty and has only its record, which the journal already holds.
struct TBoardSnapshot {
    struct Clip {
        int index = 0;
        int flag = 0;
        TBitmap image;
        QString record;
    };

    int clipCount = 0;
    int selected = 0;
    std::vector<Clip> clips;
    int undoIndex = 0;
    int undoFlag = 0;
    // Both empty when the undo slot holds no image.
    TBitmap undoImage;
    QString undoRecord;
};
