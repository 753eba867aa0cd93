#include "clips/DurableFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Error.h"
#include "platform/base/FileDescriptor.h"

namespace {

void WriteAll(int fd, QByteArrayView bytes, const QString& path) {
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ThrowSystemError(QStringLiteral("Cannot write"), path);
        }
        at += written;
        left -= written;
    }
}

}  // namespace

void ThrowSystemError(const QString& what, const QString& path) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    throw EPlatformError(QStringLiteral("%1 \"%2\". %3").arg(what, path, reason));
}

void TDurableFolder::Operation() {
    if (beforeOperation) {
        beforeOperation();
    }
}

void TDurableFolder::WriteWhole(const QString& name, const QByteArray& bytes) {
    WriteWhole(name, [&bytes](const TByteSink& write) { write(bytes); });
}

void TDurableFolder::WriteWhole(const QString& name,
                                const std::function<void(const TByteSink&)>& content) {
    const QString temporary = PathOf(QStringLiteral(".") + name + QStringLiteral(".new"));
    const QByteArray temporaryName = temporary.toLocal8Bit();
    Operation();
    {
        const TFileDescriptor file(
            ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (file.Get() < 0) {
            ThrowSystemError(QStringLiteral("Cannot create file"), temporary);
        }
        content(
            [&file, &temporary](QByteArrayView bytes) { WriteAll(file.Get(), bytes, temporary); });
        Operation();
        if (::fsync(file.Get()) != 0) {
            ThrowSystemError(QStringLiteral("Cannot write"), temporary);
        }
    }
    Operation();
    if (::rename(temporaryName.constData(), PathOf(name).toLocal8Bit().constData()) != 0) {
        ThrowSystemError(QStringLiteral("Cannot create file"), PathOf(name));
    }
}

void TDurableFolder::SyncFolder() {
    Operation();
    const TFileDescriptor folder(
        ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || ::fsync(folder.Get()) != 0) {
        ThrowSystemError(QStringLiteral("Cannot write folder"), path_);
    }
}

void TDurableFolder::Remove(const QString& name) {
    Operation();
    if (::unlink(PathOf(name).toLocal8Bit().constData()) != 0 && errno != ENOENT) {
        ThrowSystemError(QStringLiteral("Cannot delete file"), PathOf(name));
    }
}
