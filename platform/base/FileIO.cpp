#include "platform/base/FileIO.h"

#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Error.h"

namespace {

EPlatformError OpenError(const QString& path, const QString& reason) {
    return EPlatformError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

EPlatformError CreateError(const QString& path, const QString& reason) {
    return EPlatformError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

}  // namespace

std::unique_ptr<QFile> OpenRegularFile(const QString& path) {
    // Not blocking, so a FIFO opens at once and can be told apart; a regular file ignores it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw OpenError(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw OpenError(path, QStringLiteral("It is not a regular file"));
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw OpenError(path, file->errorString());
    }
    return file;
}

QByteArray ReadFileBytes(QFile& file, qint64 size) {
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError || bytes.size() != size) {
        throw OpenError(file.fileName(), file.errorString());
    }
    return bytes;
}

QByteArray ReadWholeFile(const QString& path) {
    const std::unique_ptr<QFile> file = OpenRegularFile(path);
    return ReadFileBytes(*file, file->size());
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
