#pragma once

#include <vector>

#include "platform/Bitmap.h"

// What rebuilds the Clip board after a crash: the number of Clips, the selection, every
// occupied Clip with its unsaved flag, and the undo slot.
struct TBoardSnapshot {
    struct Clip {
        int index = 0;
        int flag = 0;
        TBitmap image;
    };

    int clipCount = 0;
    int selected = 0;
    std::vector<Clip> clips;
    int undoIndex = 0;
    int undoFlag = 0;
    // Empty when the undo slot holds no image.
    TBitmap undoImage;
};
