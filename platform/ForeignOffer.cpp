#include "platform/ForeignOffer.h"

#include <QGuiApplication>

#include "platform/XOffer.h"

std::unique_ptr<ForeignOffer> MakeForeignOffer() {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        return std::make_unique<XOffer>();
    }
    return nullptr;
}
