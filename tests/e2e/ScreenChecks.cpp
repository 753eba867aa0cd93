/*
 * Makes test pictures whose pixels can be computed again, and judges screenshots by exact pixel
 * colours. The searches scan rows from the top and give (-1, -1) for nothing found, which a caller
 * must rule out before using the result as a place. The grid check joins two of the others: a
 * black run gives the first corner, then black squares are looked for at fixed steps from it.
 */
#include "ScreenChecks.h"

#include <algorithm>

namespace {
constexpr QRgb kBlack = qRgb(0, 0, 0);
}

QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) * 3 % 256));
        }
    }
    return image;
}

bool IsBlackSquare(const QImage& shot, QPoint topLeft, int edge) {
    if (!shot.rect().contains(QRect(topLeft, QSize(edge, edge)))) {
        return false;
    }
    for (int y = topLeft.y(); y < topLeft.y() + edge; ++y) {
        for (int x = topLeft.x(); x < topLeft.x() + edge; ++x) {
            if (shot.pixel(x, y) != kBlack) {
                return false;
            }
        }
    }
    return true;
}

QPoint FirstBlackRun(const QImage& shot, int length) {
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == kBlack) {
                ++run;
                continue;
            }
            // A run counts only once another colour ends it, so one touching the right edge is
            // passed over, as is one that starts at x 0. With length 139, black from 20 to 158 is
            // noticed at x 159 and gives 20.
            if (run == length && x - length > 0) {
                return {x - length, y};
            }
            run = 0;
        }
    }
    return {-1, -1};
}

bool ShowsEmptyGrid(const QImage& shot, QPoint* first) {
    const QPoint corner = FirstBlackRun(shot, 139);
    if (corner == QPoint(-1, -1)) {
        return false;
    }
    for (int index = 0; index < 18; ++index) {
        // Index 7 is column 1 of row 1: 184 pixels right and 184 down.
        const QPoint at = corner + QPoint(184 * (index % 6), 184 * (index / 6));
        // The pixels just past the right and lower edges must differ, or a larger black area would
        // pass for a Clip.
        if (!IsBlackSquare(shot, at, 139) || shot.pixel(at.x() + 139, at.y()) == kBlack ||
            shot.pixel(at.x(), at.y() + 139) == kBlack) {
            return false;
        }
    }
    if (first) {
        *first = corner;
    }
    return true;
}

bool ShowsTheEmptyGrid(const QImage& shot) {
    return ShowsEmptyGrid(shot);
}

QImage Noise(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The low eight bits are dropped because they repeat in short cycles in a generator
            // that wraps at 32 bits; the other 24 become the colour.
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    return image;
}

QPoint FindFlatSquare(const QImage& shot, QRgb colour, int edge) {
    for (int y = 0; y + edge <= shot.height(); ++y) {
        for (int x = 0; x + edge <= shot.width(); ++x) {
            if (shot.pixel(x, y) != colour) {
                continue;
            }
            bool flat = true;
            for (int dy = 0; flat && dy < edge; ++dy) {
                for (int dx = 0; flat && dx < edge; ++dx) {
                    flat = shot.pixel(x + dx, y + dy) == colour;
                }
            }
            if (flat) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

QPoint FindPicture(const QImage& shot, const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // At most 16 pixels at the start of the first and last rows decide; the rows between are not
    // compared.
    const int width = std::min(rgb.width(), 16);
    for (int y = 0; y + rgb.height() <= shot.height(); ++y) {
        for (int x = 0; x + rgb.width() <= shot.width(); ++x) {
            bool same = true;
            for (int dx = 0; same && dx < width; ++dx) {
                same = shot.pixel(x + dx, y) == rgb.pixel(dx, 0) &&
                       shot.pixel(x + dx, y + rgb.height() - 1) == rgb.pixel(dx, rgb.height() - 1);
            }
            if (same) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

bool ShowsActiveWindow(const QImage& shot, QPoint firstClip) {
    // Fewer than the highlight colour's pixels of the Exit button's frame.
    constexpr int kFocusPixels = 40;
    const QRect panel = QRect(firstClip + QPoint(-20, -150), QSize(6 * 184, 140)) & shot.rect();
    int highlighted = 0;
    for (int y = panel.top(); y <= panel.bottom(); ++y) {
        for (int x = panel.left(); x <= panel.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            // A blue such as (48, 140, 198) counts, being 150 above its red; a grey never does.
            highlighted += qBlue(pixel) >= 120 && qBlue(pixel) - qRed(pixel) >= 80 ? 1 : 0;
        }
    }
    // A firstClip of (-1, -1), from a failed search, gives false whatever was counted.
    return firstClip.x() >= 0 && highlighted >= kFocusPixels;
}
