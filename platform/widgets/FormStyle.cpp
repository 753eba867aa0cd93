/*
 * Turns form layout fonts and colours into Qt fonts and widget palettes.
 */
#include "platform/widgets/FormStyle.h"

#include <QWidget>

QFont LayoutFont(const QString& family, int height, QFont::Weight weight) {
    QFont font(family);
    Q_ASSERT(height < 0);
    // A height of -11 becomes a pixel size of 11.
    font.setPixelSize(-height);
    font.setWeight(weight);
    return font;
}

void SetRoleColor(QWidget& widget, QPalette::ColorRole role, TColor color) {
    QPalette palette = widget.palette();
    palette.setColor(role, ToQColor(color));
    widget.setPalette(palette);
}
