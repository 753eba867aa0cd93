#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "clips/RecordChecks.h"

// The file operations of a folder the session journal keeps (a session folder, or the folder of
// the sessions), each finished on disk before the next begins: a file is written whole under a
// temporary name, synced, renamed into place, and the rename is made durable by syncing the
// folder. A crash between any two of them leaves every file either as it was or as it was meant
// to be.
class TDurableFolder {
  public:
    explicit TDurableFolder(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }
    QString PathOf(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Replaces file `name` with `bytes` (mode 0600); the folder still needs a sync.
    void WriteWhole(const QString& name, const QByteArray& bytes);
    // The same with bytes that `content` hands to its sink piece by piece.
    void WriteWhole(const QString& name, const std::function<void(const TByteSink&)>& content);
    void SyncFolder();
    void Remove(const QString& name);

    // Runs before every operation that changes the disk, so a test can stop the sequence at
    // any point, as a crash would, by raising an error from it.
    std::function<void()> beforeOperation;

  private:
    void Operation();

    QString path_;
};

// Syncs folder `path`, so the names made or changed in it survive a power cut.
void SyncFolderAt(const QString& path);

// Raises the platform error for a failed system call on `path`, with the system's reason.
[[noreturn]] void ThrowSystemError(const QString& what, const QString& path);
