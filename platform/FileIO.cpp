#include "platform/FileIO.h"

#include <QFile>
#include <QSaveFile>

#include "platform/Error.h"

namespace {

EPlatformError OpenError(const QString& path, const QString& reason) {
    return EPlatformError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

EPlatformError CreateError(const QString& path, const QString& reason) {
    return EPlatformError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

}  // namespace

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw OpenError(path, file.errorString());
    }
    // A file that is not a regular one (a pipe, a device) reports no size: read it to its end.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw OpenError(path, file.errorString());
    }
    return bytes;
}

void WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw CreateError(path, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw CreateError(path, file.errorString());
    }
}
