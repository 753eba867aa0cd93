#include "Cjpeg.h"

#include <QProcess>

QByteArray CjpegOf(const QImage& pixels, const QString& folder) {
    const QString ppm = folder + QStringLiteral("/pixels.ppm");
    if (!pixels.save(ppm, "PPM")) {
        return {};
    }
    QProcess cjpeg;
    cjpeg.start(QStringLiteral("cjpeg"),
                {QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-dct"),
                 QStringLiteral("float"), QStringLiteral("-baseline"), ppm});
    // Generous: a large picture under the sanitized build on a loaded machine.
    cjpeg.waitForFinished(60000);
    return cjpeg.readAllStandardOutput();
}
