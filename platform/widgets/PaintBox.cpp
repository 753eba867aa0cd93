#include "platform/widgets/PaintBox.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    // Mouse events belong to the thumbnail in front of the frame and the grid behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/) {
    if (!OnPaint) {
        return;
    }
    QPainter painter(this);
    TCanvas canvas(painter);
    canvas.pen = pen;
    canvas.brush = brush;
    canvas.font = font();
    OnPaint(*this, canvas);
}
