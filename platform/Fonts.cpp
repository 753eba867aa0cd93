#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

void RegisterStandInFonts() {
    // Tahoma's metrics are what the control panel's captions were laid out for; a wider font
    // cuts them off.
    const QStringList candidates = {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                                    QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
    for (const QString& path : candidates) {
        if (QFile::exists(path)) {
            QFontDatabase::addApplicationFont(path);
        }
    }
}
