#include <wayland-client-core.h>

#include <cstdio>

#include "forms/CommandLine.h"
#include "forms/Program.h"
#include "platform/clipboard/WaylandHook.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/EndSignals.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << ArgumentFromBytes(argv[i]);
    }
    // Read before the application object exists: it would need a display to answer --help.
    const TCommandLine commandLine = ReadCommandLine(arguments);
    if (commandLine.exitStatus) {
        std::fputs(commandLine.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.standardError.toLocal8Bit().constData(), stderr);
        return *commandLine.exitStatus;
    }
    // Before Qt's Wayland library makes anything the hook follows.
    RegisterWaylandHook(&wl_proxy_add_listener);
    TApplication app(argc, argv);
    // A logout ends the program as a crash would not: the board the journal is writing is
    // finished on disk, and the session stays, to be offered at the next start.
    const TEndSignals endSignals([&app] { app.exit(0); }, kEndBound);
    return RunProgram(app, commandLine.files);
}
