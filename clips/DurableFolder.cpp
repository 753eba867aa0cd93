/*
 * Carries out the journal's disk operations so that a crash leaves whole files. WriteWhole fills a
 * temporary file, syncs it and renames it over the target; the caller then calls SyncFolder to
 * make the rename last. Each step first passes through Operation, whose hook may raise an error to
 * stop the sequence there. Failed system calls end in ThrowSystemError.
 */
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
        // One call may take fewer bytes than asked, so the loop goes on from where it stopped. A
        // signal that interrupts the call before anything is written only means trying again.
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
    // Reads errno, so this must run before another system call can fail and replace the reason.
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
    // For `board` this gives `.board.new`. It lies in the same folder because rename replaces a
    // file in one step only within one file system.
    const QString temporary = PathOf(QStringLiteral(".") + name + QStringLiteral(".new"));
    const QByteArray temporaryName = temporary.toLocal8Bit();
    Operation();
    {
        // O_TRUNC lets a temporary file left by an earlier crash be reused.
        const TFileDescriptor file(
            ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (file.Get() < 0) {
            ThrowSystemError(QStringLiteral("Cannot create file"), temporary);
        }
        try {
            content([&file, &temporary](QByteArrayView bytes) {
                WriteAll(file.Get(), bytes, temporary);
                // The disk starts on each piece as it comes, while the next is made: the sync
                // at the end then waits for the last piece only, not the whole file.
                ::sync_file_range(file.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
            });
            // Inside the try block, so an error raised by the hook also removes the temporary
            // file.
            Operation();
            // The bytes must be on disk before the rename; otherwise a power cut could leave the
            // final name on a file without its content. A failure of the early sync_file_range is
            // not checked, as this call reports write errors.
            if (::fsync(file.Get()) != 0) {
                ThrowSystemError(QStringLiteral("Cannot write"), temporary);
            }
        } catch (...) {
            // A write that failed, on a full disk most often, or was given up, must not keep
            // the space it took.
            ::unlink(temporaryName.constData());
            throw;
        }
    }
    Operation();
    if (::rename(temporaryName.constData(), PathOf(name).toLocal8Bit().constData()) != 0) {
        ThrowSystemError(QStringLiteral("Cannot create file"), PathOf(name));
    }
}

void SyncFolderAt(const QString& path) {
    const TFileDescriptor folder(
        ::open(path.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || ::fsync(folder.Get()) != 0) {
        ThrowSystemError(QStringLiteral("Cannot write folder"), path);
    }
}

void TDurableFolder::SyncFolder() {
    Operation();
    SyncFolderAt(path_);
}

void TDurableFolder::Remove(const QString& name) {
    Operation();
    // A file that is already gone counts as removed, so a removal cut short can be repeated.
    if (::unlink(PathOf(name).toLocal8Bit().constData()) != 0 && errno != ENOENT) {
        ThrowSystemError(QStringLiteral("Cannot delete file"), PathOf(name));
    }
}
