#pragma once

#include <QImage>
#include <QPoint>

// A picture whose every pixel differs from its neighbours, so a single wrong pixel shows.
QImage Gradient(int width, int height);
// A picture of random pixels, the same at every call: its PNG is as large as the pixels.
QImage Noise(int width, int height, quint32 seed = 12345);

// The top-left corner of the first square of the given edge all in `colour`, scanning rows from
// the top; (-1, -1) when there is none.
QPoint FindFlatSquare(const QImage& shot, QRgb colour, int edge);
// Where the shot shows `picture` at its own size (its first and last rows begin there); (-1, -1)
// when nowhere.
QPoint FindPicture(const QImage& shot, const QImage& picture);

// Whether the square of the given edge at topLeft is black throughout.
bool IsBlackSquare(const QImage& shot, QPoint topLeft, int edge);

// The first pixel of a run of exactly `length` black pixels between two that are not, scanning
// rows from the top: an empty Clip's top edge, whatever the desktop's background (sway's is
// black). (-1, -1) when there is none.
QPoint FirstBlackRun(const QImage& shot, int length);

// Whether the shot shows the start-up grid: 18 empty (black) Clips of 139 pixels, 184 apart,
// each ending at its edge. `first` receives the first Clip's top-left corner.
bool ShowsEmptyGrid(const QImage& shot, QPoint* first = nullptr);
// The same, as a check to wait for: session.ScreenWhere(ShowsTheEmptyGrid).
bool ShowsTheEmptyGrid(const QImage& shot);

// Whether the program's window, whose first Clip is at `firstClip`, shows itself as the active
// window: the widget with the keyboard focus, in its panel above the grid, is drawn in the
// style's highlight colour (the Exit button at start-up), and is not while another window has
// the keyboard. Unlike the compositor's own idea of focus, this shows what the program made of
// it: its shortcuts take keys only once it is drawn so.
bool ShowsActiveWindow(const QImage& shot, QPoint firstClip);
