#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

#include "platform/image/Color.h"

class QWidget;

// A font as the form layouts give it, with a negative height: the character height in pixels.
QFont LayoutFont(const QString& family, int height, QFont::Weight weight = QFont::Normal);

// Gives one palette role of a widget a colour, in every state of the widget.
void SetRoleColor(QWidget& widget, QPalette::ColorRole role, TColor color);
