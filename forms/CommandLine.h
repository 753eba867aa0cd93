#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for: either an answer printed before any window opens, or the run
// of the program with the files to take in.
struct TCommandLine {
    // Set when the program ends at once with this status, after printing the texts below.
    std::optional<int> exitStatus;
    QString standardOutput;
    QString standardError;
    // Absolute paths, in the order given.
    QStringList files;
};

// Reads the program's arguments (the program's name first). It needs no application object, so
// --help and --version answer where no display is.
TCommandLine ReadCommandLine(const QStringList& arguments);

// The argument for one of the program's arguments as the system gave it. File names are bytes
// on Linux: a name that is not UTF-8 has no QString that gives its bytes back, so an existing
// file of such a name is reached through a link of a readable name (the bytes that are no UTF-8
// shown as U+FFFD, the extension kept), made for the program's run.
QString ArgumentFromBytes(const QByteArray& bytes);

// The version the program, its package and its metadata carry.
QString ProgramVersion();
