#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The folders of the program and which of them each may include.
class TIncludeArrows {
  public:
    // Reads the table's text: lines "folder -> folder folder ...", '#' starts a comment.
    // Throws std::runtime_error on a malformed line or on arrows that make a circle.
    static TIncludeArrows Parse(const QString& table);

    QStringList Folders() const { return allowed_.keys(); }
    // The table's folder a path inside the program lies in (the longest that matches), or an
    // empty string for a path outside every folder of the table.
    QString FolderOf(const QString& path) const;
    // One message for each include in `text` (the file at `path`, relative to the source
    // root) that the arrows do not allow, naming the file and line.
    QStringList Check(const QString& path, const QString& text) const;

  private:
    void RefuseCircles() const;

    QMap<QString, QSet<QString>> allowed_;
};
