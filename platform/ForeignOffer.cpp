/*
 * Chooses the offer implementation by Qt's platform name: xcb exactly, or a name beginning with
 * wayland; other platforms yield null, which callers must expect.
 */
#include "platform/ForeignOffer.h"

#include <QGuiApplication>

#include "platform/WaylandOffer.h"
#include "platform/XOffer.h"

std::unique_ptr<ForeignOffer> MakeForeignOffer() {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        return std::make_unique<XOffer>();
    }
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        return WaylandOffer::Make();
    }
    return nullptr;
}
