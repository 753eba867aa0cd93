#pragma once

#include <QImage>
#include <QPoint>

// The first pixel of a black run at least `length` long, scanning rows from the top; (-1, -1)
// when there is none. An empty Clip in the default colour is such a run.
QPoint FirstBlackRun(const QImage& shot, int length);
