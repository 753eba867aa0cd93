#include "ScreenChecks.h"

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
            run = shot.pixel(x, y) == kBlack ? run + 1 : 0;
            if (run == length) {
                return {x - length + 1, y};
            }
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
        const QPoint at = corner + QPoint(184 * (index % 6), 184 * (index / 6));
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
