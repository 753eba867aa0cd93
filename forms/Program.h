#pragma once

#include <QStringList>
#include <chrono>
#include <memory>

#include "forms/Services.h"

class TApplication;
class TfKestova;
class TKAbout;
class TKHelpMe;
class TKViewer;

// The program's windows, created once at start-up in their order and freed at the end.
struct ProgramWindows {
    explicit ProgramWindows(Services services);
    ~ProgramWindows();

    std::unique_ptr<TfKestova> fKestova;
    // The main window owns the about and help windows, so they stay above it.
    TKAbout* KAbout;
    TKHelpMe* KHelpMe;
    std::unique_ptr<TKViewer> KViewer;
};

// How long an end the program did not ask for (a logout, its display gone) may take to finish
// what the journal is writing; the system kills a program that takes much longer anyway.
constexpr std::chrono::seconds kEndBound{5};

// The start-up sequence: title, windows, the files named on the command line, the message loop;
// returns the exit code.
int RunProgram(TApplication& app, const QStringList& files = {});
