#include "forms/main/ScrollBox.h"

#include <QScrollBar>

TScrollbox::TScrollbox(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // A click on a thumbnail would otherwise hand the grid the focus, and with it the arrow keys,
    // which then scroll instead of selecting.
    setFocusPolicy(Qt::TabFocus);
    setWidgetResizable(false);
    auto* content = new QWidget;
    content->resize(0, 0);
    setWidget(content);
}

void TScrollbox::FitContent() {
    int right = 0;
    int bottom = 0;
    for (const QObject* child : Content()->children()) {
        if (const auto* control = qobject_cast<const QWidget*>(child)) {
            right = std::max(right, control->x() + control->width());
            bottom = std::max(bottom, control->y() + control->height());
        }
    }
    Content()->resize(right, bottom);
}

int TScrollbox::VertPosition() const {
    return verticalScrollBar()->value();
}

void TScrollbox::SetVertPosition(int position) {
    verticalScrollBar()->setValue(position);
}

int TScrollbox::HorzPosition() const {
    return horizontalScrollBar()->value();
}

void TScrollbox::SetHorzPosition(int position) {
    horizontalScrollBar()->setValue(position);
}
