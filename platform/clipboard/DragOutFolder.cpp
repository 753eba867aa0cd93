/*
 * Gives each process a folder named by its process id under a shared root, and deletes those whose
 * process is gone.
 */
#include "platform/clipboard/DragOutFolder.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>

namespace {

constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

bool MakePrivate(const QString& path) {
    return QDir().mkpath(path) && QFile::setPermissions(path, kPrivate);
}

bool Running(qint64 pid) {
    // Signal 0 delivers nothing and just checks for the process; a failure such as EPERM still
    // means it exists, so ESRCH alone counts as gone.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

QString DragOutRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/vistrel/drag-out");
}

QString MakeDragOutFolder(const QString& root) {
    const QString folder = root + u'/' + QString::number(getpid());
    return MakePrivate(root) && MakePrivate(folder) ? folder : QString();
}

void RemoveAbandonedDragOutFolders(const QString& root) {
    const QDir dir(root);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // Zero and negative numbers are passed over because kill takes them for groups of
        // processes, not one.
        if (number && pid > 0 && !Running(pid)) {
            QDir(dir.filePath(name)).removeRecursively();
        }
    }
}
