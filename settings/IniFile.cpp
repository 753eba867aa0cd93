#include "settings/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

#include "platform/base/Error.h"
#include "settings/IntegerText.h"
#include "settings/ProfileText.h"

namespace {

bool HasUtf16Mark(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// The file's bytes: empty when there is no file, nothing when it cannot be read as text. Only a
// regular file is read, so a pipe or a device in its place cannot stall start-up.
std::optional<QByteArray> ReadProfileBytes(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) {
        return QByteArray();
    }
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || HasUtf16Mark(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

// A line break or a stray "=" or "]" would turn one entry into other lines or keys.
bool FitsOneLine(const QString& section, const QString& key, const QString& value) {
    const auto hasLineBreak = [](const QString& text) {
        return text.contains(u'\n') || text.contains(u'\r');
    };
    return !key.trimmed().isEmpty() && !key.contains(u'=') && !section.contains(u']') &&
           !hasLineBreak(section) && !hasLineBreak(key) && !hasLineBreak(value);
}

}  // namespace

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    return TIniFileBatch(fileName_).ReadString(section, key, defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return TIniFileBatch(fileName_).ReadBool(section, key, defaultValue);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    TIniFileBatch batch(fileName_);
    batch.WriteString(section, key, value);
    batch.Save();
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

TIniFileBatch::TIniFileBatch(QString fileName)
    : fileName_(std::move(fileName)), bytes_(ReadProfileBytes(fileName_)) {}

QString TIniFileBatch::ReadString(const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    if (!bytes_) {
        return defaultValue;
    }
    Split(section);
    return FindProfileValue(section_, section, key).value_or(defaultValue);
}

bool TIniFileBatch::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    const auto number = TryStrToInt(ReadString(section, key, QString()));
    return number ? *number != 0 : defaultValue;
}

void TIniFileBatch::WriteString(const QString& section, const QString& key, const QString& value) {
    if (!bytes_ || !FitsOneLine(section, key, value)) {
        Refuse();
    }
    Split(section);
    if (section_.isEmpty()) {
        // A new section goes at the end of the whole file, after its last line.
        bytes_ = SetProfileValue(Joined(), section, key, value);
        splitAt_.reset();
        Split(section);
    } else {
        section_ = SetProfileValue(section_, section, key, value);
    }
}

void TIniFileBatch::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFileBatch::Save() const {
    if (!bytes_) {
        Refuse();
    }
    const QByteArray content = Joined();
    QSaveFile file(fileName_);
    // Flushed before commit(), which overlooks a buffer that cannot be written out.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.flush() || !file.commit()) {
        Refuse();
    }
}

void TIniFileBatch::Split(const QString& section) const {
    if (splitAt_ == section) {
        return;
    }
    const QByteArray whole = Joined();
    const auto range = FindProfileSection(whole, section);
    const qsizetype begin = range ? range->first : whole.size();
    const qsizetype end = range ? range->second : whole.size();
    before_ = whole.first(begin);
    section_ = whole.sliced(begin, end - begin);
    after_ = whole.sliced(end);
    splitAt_ = section;
    // The parts hold the content now; the whole would only double the memory of a large file.
    bytes_->clear();
}

QByteArray TIniFileBatch::Joined() const {
    return splitAt_ ? before_ + section_ + after_ : *bytes_;
}

void TIniFileBatch::Refuse() const {
    throw EPlatformError(QStringLiteral("Unable to write to %1").arg(fileName_));
}
