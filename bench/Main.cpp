#include <QStringList>
#include <QTemporaryDir>

#include "Harness.h"
#include "ProcessBenchmarks.h"
#include "XvfbSession.h"
#include "platform/desktop/Application.h"

// vistrel_bench [FILTER] [ROUNDS]: runs the benchmark groups whose name contains FILTER, on a
// private X server, with a fresh HOME so no settings of the user's are read or written.
int main(int argc, char** argv) {
    int exitCode = 0;
    if (RunChildProcess(argc, argv, exitCode)) {
        return exitCode;
    }
    const XvfbSession display;
    if (!display.Started()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    const QTemporaryDir home;
    qputenv("DISPLAY", display.Display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home.path() + QStringLiteral("/.local/state")).toLocal8Bit());
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Vistrel"));
    const QStringList args = app.arguments();
    const QString filter = args.size() > 1 ? args[1] : QString();
    const int rounds = args.size() > 2 ? args[2].toInt() : 7;
    return RunBenchmarks(filter, std::max(rounds, 1)) == 0 ? 0 : 1;
}
