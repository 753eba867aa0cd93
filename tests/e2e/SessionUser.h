#pragma once

#include <sys/types.h>
#include <QProcess>
#include <QString>

// The user a desktop session's compositor runs as. It is the tests' own, except where they run
// as root and the compositor refuses root (sway): then an unprivileged user, made for the tests
// when the machine has none yet, runs it and owns its runtime folder and Wayland socket.
class SessionUser {
  public:
    // `unprivileged`: whether the session must not run as root.
    explicit SessionUser(bool unprivileged);

    // Why no such user can be had; empty when it can.
    const QString& Failure() const { return failure_; }
    // Makes the process start as this user.
    void Apply(QProcess& process) const;
    // Gives the folder or file, and all it holds, to this user, so the compositor may write
    // there; the tests, as root, still may too. Whether it is its now.
    bool HandOver(const QString& path) const;

  private:
    bool switches_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    QString failure_;
};
