#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "clips/DurableFolder.h"

// Where the sessions live: $XDG_STATE_HOME/vistrel, or ~/.local/state/vistrel when the
// variable is unset or not an absolute path.
QString SessionsRoot();

// Makes each missing folder of `path`, private to the user, and syncs the folder it was made in
// before going further: a power cut must not lose a folder that will hold synced records.
// `syncFolder` syncs a folder (tests see the calls).
void MakePrivatePath(const QString& path,
                     const std::function<void(const QString&)>& syncFolder = SyncFolderAt);

struct TNewSession;

// The lock by which a running program owns its session folder. The system drops it when the
// program ends in any way, a kill or a crash included, which is what makes a folder an orphan.
class TSessionLock {
  public:
    // Holds the lock of session folder `folder`; nothing when another program holds it.
    static std::unique_ptr<TSessionLock> TryHold(const QString& folder);
    ~TSessionLock();
    TSessionLock(const TSessionLock&) = delete;
    TSessionLock& operator=(const TSessionLock&) = delete;

  private:
    friend TNewSession CreateSession(const QString& root);
    explicit TSessionLock(int fd) : fd_(fd) {}
    int fd_;
};

struct TNewSession {
    QString folder;
    std::unique_ptr<TSessionLock> lock;
};

// Makes a new session folder under `root` (private folders, created as needed) and holds it.
// It appears under its final name only once locked, so no other program takes it for an orphan.
TNewSession CreateSession(const QString& root);

// The session folders under `root`, the newest first.
QStringList SessionFolders(const QString& root);

// Removes a session folder and everything in it.
void RemoveSession(const QString& folder);

// Removes the folders of sessions that never got going (a program killed while it made one),
// once they are old enough that no program can still be making them.
void RemoveUnfinishedSessions(const QString& root);
