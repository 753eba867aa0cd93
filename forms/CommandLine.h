#pragma once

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

// The version the program, its package and its metadata carry.
QString ProgramVersion();
