/*
 * Supplies the application id, set by a build-time macro, and an icon assembled from one PNG
 * resource per size, named by that id.
 */
#include "forms/DesktopIdentity.h"

#include <array>

QString DesktopAppId() {
    return QStringLiteral(VISTREL_APP_ID);
}

QIcon ApplicationIcon() {
    static constexpr std::array kSizes{16, 24, 32, 48, 64, 128, 256};
    QIcon icon;
    for (const int size : kSizes) {
        // The first arg fills both %1 markers, so 16 gives the folder 16x16.
        icon.addFile(
            QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(DesktopAppId()),
            QSize(size, size));
    }
    return icon;
}
