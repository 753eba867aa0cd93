/*
 * Draws a check box from style primitives, giving the caption all the width right of the indicator
 * so that it can wrap, and accepts clicks anywhere in the widget.
 */
#include "platform/widgets/WrappingCheckBox.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

void TWrappingCheckBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QStyleOptionButton indicatorOption = option;
    // The indicator keeps the style's left edge and size but is centred on the full height: 16
    // pixels in a height of 40 start at 12.
    indicatorOption.rect =
        QRect(QPoint(indicator.left(), (height() - indicator.height()) / 2), indicator.size());
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicatorOption);
    // QRect::right() is the last column inside the indicator, so 1 more is the first free one.
    const int textLeft = indicator.right() + 1 +
                         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect textRect(textLeft, 0, width() - textLeft, height());
    painter.drawItemText(textRect,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool TWrappingCheckBox::hitButton(const QPoint& position) const {
    return rect().contains(position);
}
