#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A settings file in the Windows profile format. It caches nothing: every read reads the file and
// every write rewrites it, so values another program writes meanwhile to other keys survive.
// Creating the object touches no file.
//
// Encoding: the file is read as UTF-8 (an initial byte-order mark is allowed) and written as
// UTF-8; lines other than the one written keep their bytes whatever they hold. A file with a
// UTF-16 byte-order mark, or one that exists but cannot be read, reads as empty and is never
// written, so nothing in it is lost.
class TIniFile {
  public:
    explicit TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

    const QString& FileName() const { return fileName_; }

    // The stored value, or defaultValue when the file, the section or the key is missing.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Any integer but 0 is true and 0 is false; anything else gives defaultValue.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Rewrites the whole file through a temporary file renamed over it, so a failure leaves the
    // previous file whole. Throws EPlatformError "Unable to write to <file>" on any failure.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteBool(const QString& section, const QString& key, bool value);

  private:
    QString fileName_;
};

// The same file read once for several reads, or read once for several writes that are saved
// with one rewrite: the file ends as the same writes made one by one through TIniFile would
// leave it, and values another program wrote before the reading survive.
class TIniFileBatch {
  public:
    // Reads the file.
    explicit TIniFileBatch(QString fileName);

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Changes the content in memory. Throws EPlatformError "Unable to write to <file>" at once
    // for a file that cannot be read as text or an entry that would not stay one line.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Rewrites the file with the content through a temporary file renamed over it, so a failure
    // leaves the previous file whole. Throws EPlatformError "Unable to write to <file>".
    void Save() const;

  private:
    [[noreturn]] void Refuse() const;
    // Splits the content around the section, so the keys are looked for in its lines alone:
    // a large file is scanned once, not once per key.
    void Split(const QString& section) const;
    QByteArray Joined() const;

    QString fileName_;
    // Nothing when the file cannot be read as text; emptied while the content is split.
    mutable std::optional<QByteArray> bytes_;
    // While split: the bytes before the section, its own lines (empty when it is absent) and
    // the bytes after it.
    mutable std::optional<QString> splitAt_;
    mutable QByteArray before_;
    mutable QByteArray section_;
    mutable QByteArray after_;
};
