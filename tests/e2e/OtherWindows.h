#pragma once

#include <QPalette>
#include <QRgb>
#include <QWidget>

// The flat colours the tests' other programs fill their windows with, so a test finds them on a
// desktop that places windows itself.
inline constexpr QRgb kDragSourceColour = 0xff8040c0;
inline constexpr QRgb kDropTargetColour = 0xff20a060;
// The edge of their windows.
inline constexpr int kOtherWindowEdge = 150;

// Shows one of the other programs' windows filled with its colour, at `x`, `y` where the desktop
// lets a program place its windows.
inline void ShowFlat(QWidget& window, QRgb colour, int x, int y) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(x, y, kOtherWindowEdge, kOtherWindowEdge);
    window.show();
}
