/*
 * Settles which user a session's compositor runs as, and carries that out with POSIX calls. The
 * constructor decides once: it leaves the switch off, records a user's ids, or stores why there is
 * none. Apply and HandOver act on those ids, and change nothing while the switch is off.
 */
#include "SessionUser.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr char kUserName[] = "vistrel-e2e";

const passwd* FindOrMakeUser() {
    if (const passwd* found = getpwnam(kUserName)) {
        return found;
    }
    QProcess useradd;
    useradd.start(
        QStringLiteral("useradd"),
        {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
         QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
         QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(kUserName)});
    useradd.waitForFinished(30000);
    // The second lookup, not useradd's exit code, tells whether the user exists now.
    return getpwnam(kUserName);
}

}  // namespace

SessionUser::SessionUser(bool unprivileged) {
    if (!unprivileged || geteuid() != 0) {
        return;
    }
    const passwd* user = FindOrMakeUser();
    if (!user) {
        failure_ = QStringLiteral("no user %1 to run the session as, and useradd made none")
                       .arg(QString::fromLatin1(kUserName));
        return;
    }
    switches_ = true;
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
}

void SessionUser::Apply(QProcess& process) const {
    if (!switches_) {
        return;
    }
    // The ids are copied into the callback, so it does not depend on this object. Groups and gid
    // change before the uid, as the right to change them goes with root.
    process.setChildProcessModifier([uid = uid_, gid = gid_] {
        // Between fork and exec: system calls only. A child that cannot drop root ends at once.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
            _exit(127);
        }
    });
}

bool SessionUser::HandOver(const QString& path) const {
    if (!switches_) {
        return true;
    }
    const std::filesystem::path root = path.toStdString();
    bool given = lchown(root.c_str(), uid_, gid_) == 0;
    if (!std::filesystem::is_directory(root)) {
        return given;
    }
    std::error_code walking;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, walking)) {
        // The call stands before given, so one failure does not keep the remaining entries from
        // being handed over.
        given = lchown(entry.path().c_str(), uid_, gid_) == 0 && given;
    }
    return given && !walking;
}
