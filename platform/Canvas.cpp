/*
 * Draws shapes and text with a QPainter, taking right and bottom edges as exclusive. Pen, brush
 * and font are read afresh at each call, so a change shows from the next drawing on, and LineTo
 * carries the current position from one call to the next.
 */
#include "platform/Canvas.h"

#include <QFontMetrics>

QPen TCanvas::ActivePen() const {
    QPen qpen(ToQColor(pen.Color));
    qpen.setWidth(pen.Width);
    qpen.setJoinStyle(Qt::MiterJoin);
    qpen.setCapStyle(Qt::SquareCap);
    return qpen;
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (brush.Style == BrushStyle::Solid) {
        // QRect includes both corner points, hence the - 1: left 0 and right 10 fill pixels 0 to
        // 9.
        painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                          ToQColor(brush.Color));
    }
    painter_.setPen(ActivePen());
    painter_.setBrush(Qt::NoBrush);
    // The outline runs along the outermost pixels of the rectangle, centred on them when wide.
    const qreal half = 0.5;
    painter_.drawRect(QRectF(left + half, top + half, right - left - 1, bottom - top - 1));
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                      ToQColor(brush.Color));
}

void TCanvas::LineTo(int x, int y) {
    // The end point itself is not drawn.
    QPen qpen = ActivePen();
    // The square cap from ActivePen would carry the line half a pen width past its end.
    qpen.setCapStyle(Qt::FlatCap);
    painter_.setPen(qpen);
    painter_.drawLine(QPointF(position_) + QPointF(0.5, 0.5), QPointF(x, y) + QPointF(0.5, 0.5));
    position_ = QPoint(x, y);
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    painter_.setFont(font);
    const QFontMetrics metrics(font);
    if (brush.Style == BrushStyle::Solid) {
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                          ToQColor(brush.Color));
    }
    painter_.setPen(ToQColor(fontColor));
    // drawText places the baseline, so adding the ascent makes y the top of the text.
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
}

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(font).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& /*text*/) const {
    return QFontMetrics(font).height();
}
