#include "platform/widgets/Fonts.h"

#include <QFile>
#include <QFontDatabase>

void RegisterStandInFonts() {
    // Tahoma's metrics are what the control panel's captions were laid out for; a wider font
    // cuts them off. Only the regular face: Wine's bold Tahoma declares no character set, so Qt
    // would pass it over for every letter and draw bold text in another face at regular
    // weight. Qt emboldens the regular face instead.
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(tahoma)) {
        QFontDatabase::addApplicationFont(tahoma);
    }
}
