/*
 * Picks the reader of other programs' clipboard data by platform: XOffer on xcb, WaylandOffer on
 * Wayland, otherwise null, which callers must expect.
 */
#include "platform/clipboard/ForeignOffer.h"

#include <QGuiApplication>

#include "platform/clipboard/WaylandOffer.h"
#include "platform/clipboard/WaylandSources.h"
#include "platform/clipboard/XOffer.h"

std::unique_ptr<ForeignOffer> MakeForeignOffer() {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        return std::make_unique<XOffer>();
    }
    if (OnWayland()) {
        return WaylandOffer::Make();
    }
    return nullptr;
}
