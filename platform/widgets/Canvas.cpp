#include "platform/widgets/Canvas.h"

#include <QFontMetrics>
#include <cstdlib>

QPen TCanvas::ActivePen() const {
    QPen qpen(ToQColor(pen.Color));
    qpen.setWidth(pen.Width);
    qpen.setJoinStyle(Qt::MiterJoin);
    qpen.setCapStyle(Qt::SquareCap);
    return qpen;
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (brush.Style == BrushStyle::Solid) {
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
    // Pixel by pixel rather than Qt's line: a line covers its start pixel and leaves out its end
    // pixel, so a line drawn on from where the last one ended covers the corner exactly once.
    const int dx = std::abs(x - position_.x());
    const int dy = -std::abs(y - position_.y());
    const int stepX = position_.x() < x ? 1 : -1;
    const int stepY = position_.y() < y ? 1 : -1;
    const int offset = (pen.Width - 1) / 2;
    const QColor color = ToQColor(pen.Color);
    int error = dx + dy;
    QPoint point = position_;
    while (point != QPoint(x, y)) {
        painter_.fillRect(point.x() - offset, point.y() - offset, pen.Width, pen.Width, color);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            point.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            point.ry() += stepY;
        }
    }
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
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
}

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(font).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& /*text*/) const {
    return QFontMetrics(font).height();
}
