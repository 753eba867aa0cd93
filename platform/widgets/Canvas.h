#pragma once

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QString>

#include "platform/image/Color.h"

// A rectangle given by its edges; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Drawing with the semantics the program's paint code is written for: a current pen and brush,
// rectangles whose right and bottom edges are exclusive, a pen position for lines.
class TCanvas {
  public:
    enum class BrushStyle { Solid, Clear };

    struct Pen {
        TColor Color = clBlack;
        int Width = 1;
    };
    struct Brush {
        TColor Color = clWhite;
        BrushStyle Style = BrushStyle::Solid;
    };

    explicit TCanvas(QPainter& painter) : painter_(painter) {}

    Pen pen;
    Brush brush;
    QFont font;
    TColor fontColor = clBlack;

    // Outlines with the pen and fills the inside with the brush (unless the brush is clear).
    void Rectangle(int left, int top, int right, int bottom);
    // Fills with the brush, no outline.
    void FillRect(int left, int top, int right, int bottom);
    void MoveTo(int x, int y) { position_ = QPoint(x, y); }
    void LineTo(int x, int y);
    // Text at its top-left corner; the background is the brush unless the brush is clear.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

  private:
    QPen ActivePen() const;

    QPainter& painter_;
    QPoint position_;
};
