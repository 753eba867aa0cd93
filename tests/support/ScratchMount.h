#pragma once

#include <QString>
#include <QTemporaryDir>

// A small memory file system mounted on a fresh folder for one test, so the test can fill it or
// make it read-only (root ignores file permissions, but not a read-only mount). Mounting needs
// root and the right to mount; where that is missing, Reason() says so and the test skips.
// The destructor unmounts it with everything it holds.
class ScratchMount {
  public:
    explicit ScratchMount(qint64 bytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool IsMounted() const { return mounted_; }
    QString Reason() const { return reason_; }
    QString Path() const { return folder_.path(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

    // Makes the mounted file system read-only; false with Reason() when that is refused.
    bool MakeReadOnly();
    // Takes all the space that is left, as another program writing a large file would.
    void Fill();

  private:
    QTemporaryDir folder_;
    qint64 bytes_;
    bool mounted_ = false;
    QString reason_;
};
