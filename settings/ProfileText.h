#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

// The Windows profile (INI) format over the bytes of a whole file. Names match without regard to
// case and blanks around names and values are ignored. Only the bytes of the one line read or
// written are decoded (as UTF-8), so every other line passes through untouched in any encoding.

// The value of the key in the first section of that name, without one pair of enclosing quotes;
// nothing when the section or the key is absent.
std::optional<QString> FindProfileValue(const QByteArray& file, const QString& section,
                                        const QString& key);

// The file with the key set to the value: replaced in its line when present (the stored spelling
// of the key kept), else appended after the last non-blank line of its section, else appended
// with a new section at the end. New lines end in CR LF.
QByteArray SetProfileValue(const QByteArray& file, const QString& section, const QString& key,
                           const QString& value);

// Where the first section of that name lies: from the start of its header line to the start of
// the next section's header line, or to the end of the file. Reading or setting a key of that
// section in these bytes alone gives the same as in the whole file.
std::optional<std::pair<qsizetype, qsizetype>> FindProfileSection(const QByteArray& file,
                                                                  const QString& section);
