/*
 * Turns a text table of folder arrows into a map and holds the quoted includes of source text
 * against it. Parse fills the map and has it walked for circles before handing the object out, so
 * a parsed table has none. Check then maps both the including file and each included path to a
 * folder through FolderOf and looks for an arrow between the two.
 */
#include "architecture/IncludeArrows.h"

#include <QRegularExpression>
#include <functional>
#include <stdexcept>

TIncludeArrows TIncludeArrows::Parse(const QString& table) {
    TIncludeArrows arrows;
    const QStringList lines = table.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Comment and blank lines become empty here but still advance n, so the number in the
        // error is the line's place in the table.
        const QString line = lines[n].section(u'#', 0, 0).trimmed();
        if (line.isEmpty()) {
            continue;
        }
        // "platform/base ->" still gives two sides; the empty second one becomes an empty set, a
        // folder that may include only itself.
        const QStringList sides = line.split(QStringLiteral("->"));
        const QString from = sides.value(0).trimmed();
        if (sides.size() != 2 || from.isEmpty() || from.contains(u' ')) {
            throw std::runtime_error(
                QStringLiteral("line %1 is not \"folder -> folders\"").arg(n + 1).toStdString());
        }
        const QStringList to = sides[1].split(u' ', Qt::SkipEmptyParts);
        // A second line for the same folder replaces the first one's set; the two are not merged.
        arrows.allowed_[from] = QSet<QString>(to.begin(), to.end());
    }
    arrows.RefuseCircles();
    return arrows;
}

QString TIncludeArrows::FolderOf(const QString& path) const {
    QString best;
    for (const QString& folder : allowed_.keys()) {
        // The added slash keeps "platform/image" from claiming "platform/images/A.h".
        if (path.startsWith(folder + u'/') && folder.size() > best.size()) {
            best = folder;
        }
    }
    return best;
}

QStringList TIncludeArrows::Check(const QString& path, const QString& text) const {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const QString from = FolderOf(path);
    QStringList faults;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QRegularExpressionMatch match = include.match(lines[n]);
        if (!match.hasMatch()) {
            continue;
        }
        const QString included = match.captured(1);
        const QString to = FolderOf(included);
        // Arrows are not followed onward: a -> b and b -> c do not let a include c. An included
        // path outside the table gives an empty name, which no set holds because Parse skips empty
        // parts.
        if (to != from && !allowed_.value(from).contains(to)) {
            faults << QStringLiteral("%1:%2: %3 may not include \"%4\"")
                          .arg(path)
                          .arg(n + 1)
                          .arg(from.isEmpty() ? QStringLiteral("a file outside the table") : from,
                               included);
        }
    }
    return faults;
}

// A depth-first walk: a folder met again while its own arrows are still being followed closes
// a circle.
void TIncludeArrows::RefuseCircles() const {
    // Unseen must stay first: marks.value() gives the zero value for a folder not yet marked.
    enum class Mark { Unseen, Open, Done };
    QMap<QString, Mark> marks;
    std::function<void(const QString&)> visit = [&](const QString& folder) {
        marks[folder] = Mark::Open;
        for (const QString& next : allowed_.value(folder)) {
            // The folder itself is Open by now, so an arrow from a folder to itself is refused
            // too.
            if (marks.value(next) == Mark::Open) {
                throw std::runtime_error(
                    QStringLiteral("the arrows make a circle through %1 and %2")
                        .arg(folder, next)
                        .toStdString());
            }
            if (marks.value(next) == Mark::Unseen) {
                visit(next);
            }
        }
        // Done differs from Open so that a folder reached by two routes, as when a -> b, a -> c
        // and b -> c, is not taken for a circle.
        marks[folder] = Mark::Done;
    };
    for (const QString& folder : allowed_.keys()) {
        if (marks.value(folder) == Mark::Unseen) {
            visit(folder);
        }
    }
}
