/*
 * Creates, lists, locks and removes session folders under a root, where an flock on a folder's
 * lock file tells a running program's session from an abandoned one. CreateSession builds a folder
 * under an unfinished name, locks it and only then renames it, so it never appears in
 * SessionFolders without its lock file. The lock lasts as long as its TSessionLock.
 */
#include "clips/SessionFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>

#include "clips/DurableFolder.h"
#include "platform/base/Error.h"

namespace {

const QString kLockName = QStringLiteral("lock");
const QString kPrefix = QStringLiteral("session-");
const QString kUnfinishedPrefix = QStringLiteral(".new-");
// Making a session takes a few system calls; a minute is far beyond that.
constexpr qint64 kUnfinishedAgeSeconds = 60;

// Without O_CREAT in extraFlags a probe never makes a lock file. O_CLOEXEC keeps started programs
// from inheriting the descriptor, which would hold the lock after this program is gone.
int OpenLockFile(const QString& folder, int extraFlags) {
    return ::open((folder + QLatin1Char('/') + kLockName).toLocal8Bit().constData(),
                  O_RDWR | O_CLOEXEC | extraFlags, 0600);
}

}  // namespace

void MakePrivatePath(const QString& path, const std::function<void(const QString&)>& syncFolder) {
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked;
    for (const QString& part : parts) {
        const QString parent = walked.isEmpty() ? QStringLiteral("/") : walked;
        walked += QLatin1Char('/') + part;
        // Each missing level is made in turn, /a, then /a/b, and its parent synced; a level that
        // exists already is left as it is.
        if (::mkdir(walked.toLocal8Bit().constData(), 0700) == 0) {
            syncFolder(parent);
        } else if (errno != EEXIST) {
            ThrowSystemError(QStringLiteral("Cannot create folder"), walked);
        }
    }
}

QString SessionsRoot() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable is empty and so not absolute, and takes the same default as a relative
    // path.
    if (!QDir::isAbsolutePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/vistrel");
}

std::unique_ptr<TSessionLock> TSessionLock::TryHold(const QString& folder) {
    const int fd = OpenLockFile(folder, 0);
    if (fd < 0) {
        // A folder without its lock file was never a session that got going, and one this
        // user cannot open is no running program's of this user: no program holds either.
        const bool unheld = errno == ENOENT || errno == EACCES;
        // A lock with descriptor -1 means nobody holds the folder. Other open errors prove
        // nothing, so they return null, as for a session in use.
        return unheld ? std::unique_ptr<TSessionLock>(new TSessionLock(-1)) : nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its owner to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TSessionLock>(new TSessionLock(fd));
}

TSessionLock::~TSessionLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

TNewSession CreateSession(const QString& root) {
    MakePrivatePath(root);
    QByteArray pattern =
        (root + QLatin1Char('/') + kUnfinishedPrefix + QStringLiteral("XXXXXX")).toLocal8Bit();
    // mkdtemp writes the name it chose into `pattern`, which the rename below uses. A failure
    // after this point leaves the folder for RemoveUnfinishedSessions.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ThrowSystemError(QStringLiteral("Cannot create folder"), root);
    }
    const QString building = QString::fromLocal8Bit(pattern);
    const int fd = OpenLockFile(building, O_CREAT | O_EXCL);
    if (fd < 0) {
        ThrowSystemError(QStringLiteral("Cannot create file"), building);
    }
    std::unique_ptr<TSessionLock> lock(new TSessionLock(fd));
    // The lock belongs to the open file, not its path, so it survives the rename.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ThrowSystemError(QStringLiteral("Cannot lock"), building);
    }
    // The start time in the name orders the sessions; the process id and a count of this
    // process's sessions tell apart those started in the same millisecond.
    static std::atomic<int> made = 0;
    // Padding the time to 16 digits makes text order match time order: 1700000000000 becomes
    // 0001700000000000.
    const QString folder = root + QLatin1Char('/') + kPrefix +
                           QStringLiteral("%1-%2-%3")
                               .arg(QDateTime::currentMSecsSinceEpoch(), 16, 10, QLatin1Char('0'))
                               .arg(::getpid())
                               .arg(++made);
    if (::rename(pattern.constData(), folder.toLocal8Bit().constData()) != 0) {
        ThrowSystemError(QStringLiteral("Cannot create folder"), folder);
    }
    TDurableFolder(root).SyncFolder();
    return {folder, std::move(lock)};
}

QStringList SessionFolders(const QString& root) {
    QStringList names = QDir(root).entryList({kPrefix + QLatin1Char('*')},
                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Descending names put the newest session first.
    std::sort(names.begin(), names.end(), std::greater<>());
    QStringList folders;
    for (const QString& name : names) {
        folders << root + QLatin1Char('/') + name;
    }
    return folders;
}

void RemoveSession(const QString& folder) {
    // Only the session folder itself: a link inside it is removed, never followed.
    QDir(folder).removeRecursively();
}

void RemoveUnfinishedSessions(const QString& root) {
    const QDir dir(root);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-kUnfinishedAgeSeconds);
    for (const QFileInfo& folder :
         dir.entryInfoList({kUnfinishedPrefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // The age test covers a folder still being built: before its lock file exists, TryHold
        // would report it as unheld.
        if (folder.lastModified() < old && TSessionLock::TryHold(folder.filePath())) {
            RemoveSession(folder.filePath());
        }
    }
}
