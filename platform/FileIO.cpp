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
    // QSaveFile notices a failed write() but not a failed flush of its buffer inside commit():
    // a small file on a full disk would replace the former one with an empty file.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        throw CreateError(path, file.errorString());
    }
}
