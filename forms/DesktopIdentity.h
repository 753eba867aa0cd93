#pragma once

#include <QIcon>
#include <QString>

// The name the desktop knows the program by: its desktop entry, its icon and, on Wayland, the
// app id its windows carry, so the compositor shows the entry's icon and name for them.
QString DesktopAppId();

// The application icon, at every size installed in the icon theme, built into the program.
QIcon ApplicationIcon();
