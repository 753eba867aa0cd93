#pragma once

#include <QWidget>
#include <vector>

#include "platform/clipboard/Dragging.h"

// Drags as the offscreen platform cannot run them: each is kept, with its source, for the test.
class RecordingDragging : public Dragging {
  public:
    struct Drag {
        QWidget* source;
        TDraggedPicture picture;
    };

    void DragOut(QWidget* source, const TDraggedPicture& picture) override {
        drags.push_back({source, picture});
    }

    std::vector<Drag> drags;
};
