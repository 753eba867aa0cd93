/*
 * Puts a size-limited tmpfs over a temporary folder and keeps the reason when a mount call fails.
 * The constructor alone sets mounted_, and the destructor unmounts only if it is true, also after
 * a refused remount.
 */
#include "support/ScratchMount.h"

#include <sys/mount.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

// Reads errno, so it must come straight after the failing call, before another call can overwrite
// it.
QString SystemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

ScratchMount::ScratchMount(qint64 bytes) : bytes_(bytes) {
    if (!folder_.isValid()) {
        reason_ = QStringLiteral("no temporary folder to mount on");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes_);
    mounted_ =
        mount("tmpfs", QFile::encodeName(Path()).constData(), "tmpfs", 0, options.constData()) == 0;
    if (!mounted_) {
        reason_ = SystemError("mounting a scratch file system needs root and the right to mount");
    }
}

ScratchMount::~ScratchMount() {
    if (mounted_) {
        // The lazy detach works even while files are open, and runs before folder_ removes its
        // folder.
        umount2(QFile::encodeName(Path()).constData(), MNT_DETACH);
    }
}

bool ScratchMount::MakeReadOnly() {
    const QByteArray options = "size=" + QByteArray::number(bytes_);
    if (mount("tmpfs", QFile::encodeName(Path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
              options.constData()) != 0) {
        reason_ = SystemError("remounting read-only");
        return false;
    }
    return true;
}

void ScratchMount::Fill() {
    QFile filler(FilePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) {
        return;
    }
    const QByteArray block(4096, 'f');
    // QFile buffers what it writes: the flush after each block makes a full file system show up
    // and end the loop.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}
