/*
 * Finds and replaces single entries in the raw bytes of a profile file without parsing it into a
 * tree. Both the lookup and the update go through Locate, which walks the lines and yields the
 * key's line or the place for a new one; the update then edits a copy of the bytes at those
 * offsets. FindProfileSection walks the lines by the same header rules, so a caller can cut out
 * one section and work on that slice alone.
 */
#include "settings/ProfileText.h"

#include <QByteArrayView>

namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView kLineEnd("\r\n");

// A line of the file: content from begin to contentEnd, then its line break up to end.
struct Line {
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype end;
};

struct KeyLine {
    QByteArrayView key;
    QByteArrayView value;
};

// Where a key is, or where it would go.
struct Location {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    qsizetype sectionEnd = 0;  // just after the last non-blank line of the section
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView TrimBlanks(QByteArrayView text) {
    while (!text.isEmpty() && IsBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && IsBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

bool NameMatches(QByteArrayView stored, const QString& wanted) {
    return QString::fromUtf8(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

QByteArrayView Content(const QByteArray& file, const Line& line) {
    return QByteArrayView(file.constData() + line.begin, line.contentEnd - line.begin);
}

// For "a=1\r\nb" from 0 the content ends at 3 and the line at 5, where the next call starts.
std::optional<Line> NextLine(const QByteArray& file, qsizetype begin) {
    if (begin >= file.size()) {
        return std::nullopt;
    }
    const qsizetype newline = file.indexOf('\n', begin);
    const qsizetype end = newline < 0 ? file.size() : newline + 1;
    qsizetype contentEnd = newline < 0 ? file.size() : newline;
    // The bound keeps an empty first line from reading the byte before the buffer.
    if (contentEnd > begin && file[contentEnd - 1] == '\r') {
        --contentEnd;
    }
    return Line{begin, contentEnd, end};
}

std::optional<QByteArrayView> SectionName(QByteArrayView content) {
    content = TrimBlanks(content);
    if (!content.startsWith('[')) {
        return std::nullopt;
    }
    const qsizetype close = content.indexOf(']');
    // Without a closing bracket the rest of the line is the name, and text after one is ignored:
    // "[ A ] x" gives "A".
    return TrimBlanks(content.sliced(1, (close < 0 ? content.size() : close) - 1));
}

std::optional<KeyLine> SplitKeyLine(QByteArrayView content) {
    // Splitting at the first "=" leaves later ones in the value: "a = b=c" gives "a" and "b=c".
    const qsizetype equals = content.indexOf('=');
    if (equals < 0) {
        return std::nullopt;
    }
    return KeyLine{TrimBlanks(content.first(equals)), TrimBlanks(content.sliced(equals + 1))};
}

QByteArrayView Unquoted(QByteArrayView value) {
    // The size check keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

Location Locate(const QByteArray& file, const QString& section, const QString& key) {
    Location where;
    bool inSection = false;
    const qsizetype start = file.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
    for (auto line = NextLine(file, start); line; line = NextLine(file, line->end)) {
        const QByteArrayView content = Content(file, *line);
        if (const auto name = SectionName(content)) {
            // The next header ends the search even if it repeats the name, so later sections of
            // that name are not consulted.
            if (inSection) {
                break;
            }
            inSection = NameMatches(*name, section);
        } else if (!inSection) {
            continue;
        } else if (TrimBlanks(content).isEmpty()) {
            // Blank lines do not move sectionEnd, so a new key lands above the gap before the next
            // section.
            continue;
        } else if (const auto entry = SplitKeyLine(content);
                   entry && NameMatches(entry->key, key)) {
            where.keyLine = line;
            return where;
        }
        // The matching header itself gets here too, so a section without entries takes its first
        // key right below its header.
        if (inSection) {
            where.sectionFound = true;
            where.sectionEnd = line->end;
        }
    }
    return where;
}

// What completes the line that ends at `end`, so that text inserted there starts a line of its
// own; a last line ending in a bare CR only needs its LF.
QByteArrayView LineBreakBefore(const QByteArray& file, qsizetype end) {
    const QByteArrayView before(file.constData(), end);
    // After a byte-order mark alone no break is added, so the first header directly follows the
    // mark.
    if (before.isEmpty() || before == kUtf8Bom || before.endsWith('\n')) {
        return {};
    }
    return before.endsWith('\r') ? QByteArrayView("\n") : kLineEnd;
}

}  // namespace

std::optional<QString> FindProfileValue(const QByteArray& file, const QString& section,
                                        const QString& key) {
    const Location where = Locate(file, section, key);
    if (!where.keyLine) {
        return std::nullopt;
    }
    const Line line = *where.keyLine;
    // Locate sets keyLine only for a line that splits, so entry holds a value here.
    const auto entry = SplitKeyLine(Content(file, line));
    return QString::fromUtf8(Unquoted(entry->value));
}

QByteArray SetProfileValue(const QByteArray& file, const QString& section, const QString& key,
                           const QString& value) {
    const Location where = Locate(file, section, key);
    QByteArray updated = file;
    if (where.keyLine) {
        const Line line = *where.keyLine;
        const auto entry = SplitKeyLine(Content(file, line));
        const QByteArray text = entry->key.toByteArray() + '=' + value.toUtf8();
        // Stopping at contentEnd leaves the line's own break, CR LF or bare LF, as it was.
        return updated.replace(line.begin, line.contentEnd - line.begin, text);
    }
    const QByteArray entryLine = key.toUtf8() + '=' + value.toUtf8() + kLineEnd.toByteArray();
    if (where.sectionFound) {
        return updated.insert(where.sectionEnd,
                              LineBreakBefore(file, where.sectionEnd).toByteArray() + entryLine);
    }
    return updated + LineBreakBefore(file, file.size()).toByteArray() + '[' + section.toUtf8() +
           ']' + kLineEnd.toByteArray() + entryLine;
}

std::optional<std::pair<qsizetype, qsizetype>> FindProfileSection(const QByteArray& file,
                                                                  const QString& section) {
    std::optional<qsizetype> begin;
    const qsizetype start = file.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
    for (auto line = NextLine(file, start); line; line = NextLine(file, line->end)) {
        const auto name = SectionName(Content(file, *line));
        if (!name) {
            continue;
        }
        if (begin) {
            // The end is the next header of any name, the same stop as in Locate.
            return std::pair(*begin, line->begin);
        }
        if (NameMatches(*name, section)) {
            begin = line->begin;
        }
    }
    if (begin) {
        return std::pair(*begin, file.size());
    }
    return std::nullopt;
}
