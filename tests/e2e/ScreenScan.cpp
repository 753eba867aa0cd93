/*
 * Finds black in a screenshot with a per-row counter that another colour resets, so longer runs
 * match too.
 */
#include "ScreenScan.h"

QPoint FirstBlackRun(const QImage& shot, int length) {
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = shot.pixel(x, y) == qRgb(0, 0, 0) ? run + 1 : 0;
            if (run == length) {
                return {x - length + 1, y};
            }
        }
    }
    return {-1, -1};
}
