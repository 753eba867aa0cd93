/*
 * Runs the part of a Wayland test session that does not depend on the compositor: starting
 * clients, waiting on screenshots, placing the program's window and dragging. The derived sessions
 * supply the client environment, the input, the screenshots and the window move, and the code here
 * builds on those virtual calls. A test makes a session, checks Failure(), starts the program and
 * places its window before it sends keys. Waiting is done by polling up to a limit, so a result
 * has to be checked after the wait. The program's log lies in the runtime folder and goes with the
 * session.
 */
#include "WaylandSession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "Polling.h"
#include "ScreenChecks.h"
#include "SwaySession.h"
#include "ToolRun.h"
#include "WestonSession.h"

namespace {

constexpr int kStartTimeoutMs = 15000;
// As long as a busy machine takes to start a program and show its window, sanitized builds too.
constexpr int kShowTimeoutMs = 60000;
// The last step, 6 of 6, lands exactly on the target, so a drag needs no extra move to arrive
// there.
constexpr int kDragSteps = 6;
// Where the program's first Clip goes: near the corner, its menus and panel below any panel of
// the desktop's.
const QPoint kGridCorner(20, 200);
// The output's bottom-right corner, on the desktop's background: no window is put there.
const QPoint kPointerParking(1275, 995);

}  // namespace

// Returns a session even when its compositor did not start; the caller has to look at Failure()
// before using it.
std::unique_ptr<WaylandSession> WaylandSession::Make(Compositor compositor) {
    if (compositor == Compositor::Sway) {
        return std::make_unique<SwaySession>();
    }
    return std::make_unique<WestonSession>(WestonSession::Backend::DesktopInsideXServer);
}

QString WaylandSession::MissingTool(Compositor compositor) {
    const QStringList tools =
        compositor == Compositor::Sway
            ? QStringList{QStringLiteral("sway (sway)"), QStringLiteral("swaymsg (sway)"),
                          QStringLiteral("wtype (wtype)"), QStringLiteral("grim (grim)")}
            : QStringList{QStringLiteral("weston (weston)"), QStringLiteral("Xvfb (xvfb)"),
                          QStringLiteral("xdotool (xdotool)"),
                          QStringLiteral("import (imagemagick)")};
    for (const QString& tool : tools + QStringList{QStringLiteral("wl-copy (wl-clipboard)"),
                                                   QStringLiteral("wl-paste (wl-clipboard)")}) {
        // Only the part before the first space is looked up: "grim (grim)" is searched for as
        // "grim", while the whole entry is returned for the skip message.
        if (QStandardPaths::findExecutable(tool.section(u' ', 0, 0)).isEmpty()) {
            return tool;
        }
    }
    return {};
}

std::string WaylandSession::Name(Compositor compositor) {
    return compositor == Compositor::Sway ? "Sway" : "Weston";
}

WaylandSession::WaylandSession(bool unprivileged) : user_(unprivileged) {
    failure_ = user_.Failure();
    // Wayland clients refuse a runtime folder others can enter; QTemporaryDir makes it 0700.
    if (failure_.isEmpty() && !runtimeDir_.isValid()) {
        failure_ = QStringLiteral("no private runtime folder");
    }
    // Does nothing when a failure is already set, so an invalid folder is not handed over.
    HandOverOrFail(runtimeDir_.path());
}

// Runs after the derived session's destructor, so no virtual function of the compositor may be
// called here. The program is killed and waited for while the runtime folder with its log still
// exists.
WaylandSession::~WaylandSession() {
    if (program_) {
        program_->kill();
        program_->waitForFinished(5000);
    }
}

// Keeps the first failure: later calls neither try the handover nor overwrite the reason.
void WaylandSession::HandOverOrFail(const QString& path) {
    if (failure_.isEmpty() && !user_.HandOver(path)) {
        failure_ = QStringLiteral("%1 could not be given to the session's user").arg(path);
    }
}

// Replaces the process's whole environment, so a caller adds its own variables afterwards, as
// Start and StartProgram do.
void WaylandSession::Prepare(QProcess& process) const {
    process.setProcessEnvironment(ClientEnvironment());
}

std::unique_ptr<QProcess> WaylandSession::Start(const QString& program,
                                                const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    Prepare(*process);
    QProcessEnvironment environment = process->processEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    process->setProcessEnvironment(environment);
    // Errors go to the tests' own standard error, while standard output stays readable through the
    // returned process.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    // The result is not reported: a caller learns from the process's state whether it runs.
    process->waitForStarted(kStartTimeoutMs);
    return process;
}

QByteArray WaylandSession::Run(const QString& program, const QStringList& arguments,
                               int timeoutMs) {
    return RunTool(ClientEnvironment(), program, arguments, timeoutMs);
}

bool WaylandSession::StartProgram(const QString& home, const QStringList& arguments) {
    program_ = std::make_unique<QProcess>();
    Prepare(*program_);
    QProcessEnvironment environment = program_->processEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("vistrel.clipboard.info=true"));
    environment.insert(QStringLiteral("HOME"), home);
    // The XDG folders are set besides HOME because values inherited from the tests' environment
    // would take precedence over it.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    program_->setProcessEnvironment(environment);
    programLog_ = QDir(runtimeDir_.path()).filePath(QStringLiteral("program.log"));
    program_->setStandardErrorFile(programLog_);
    program_->start(qEnvironmentVariable("VISTREL_E2E_PROGRAM", QStringLiteral(VISTREL_EXECUTABLE)),
                    arguments);
    return program_->waitForStarted(kStartTimeoutMs);
}

// Reads the file afresh on each call, so it can be polled while the program runs; empty before
// StartProgram or when the file cannot be opened.
QString WaylandSession::ProgramLog() const {
    QFile log(programLog_);
    return !programLog_.isEmpty() && log.open(QIODevice::ReadOnly)
               ? QString::fromLocal8Bit(log.readAll())
               : QString();
}

QPoint WaylandSession::PlaceProgram() {
    const QPoint first = Arrange(
        [](const QImage& shot) {
            QPoint corner;
            return ShowsEmptyGrid(shot, &corner) ? corner : QPoint(-1, -1);
        },
        kGridCorner);
    // WaitForScreen also returns a shot when time runs out, so the condition is asked once more of
    // what it returned.
    const bool active = ShowsActiveWindow(
        WaitForScreen([&](const QImage& shot) { return ShowsActiveWindow(shot, first); }), first);
    return active ? first : QPoint(-1, -1);
}

QImage WaylandSession::WaitForScreen(const std::function<bool(const QImage&)>& shows,
                                     int timeoutMs) {
    QImage shot;
    WaitFor(
        [&] {
            shot = Screenshot();
            // A failed screenshot counts as not yet shown and never reaches `shows`, but the shot
            // returned at the end can still be null.
            return !shot.isNull() && shows(shot);
        },
        timeoutMs);
    return shot;
}

void WaylandSession::ParkPointer() {
    MovePointer(kPointerParking);
}

void WaylandSession::Drag(QPoint from, QPoint to, const QString& heldKey,
                          const std::function<bool()>& readyToRelease) {
    MovePointer(from);
    if (!heldKey.isEmpty()) {
        KeyDown(heldKey);
    }
    Button(true);
    for (int step = 1; step <= kDragSteps; ++step) {
        // Qt rounds the division: from x 10 to x 20 the pointer stops at 12, 13, 15, 17, 18 and
        // 20.
        MovePointer(from + (to - from) * step / kDragSteps);
    }
    if (readyToRelease) {
        int moves = 0;
        WaitFor(
            [&] {
                // Alternates between one pixel right of `to` and `to` itself, so each poll is a
                // real motion. When the time runs out, the button comes up all the same.
                MovePointer(to + QPoint(++moves % 2, 0));
                return readyToRelease();
            },
            kShowTimeoutMs);
        // A motion after the last answer: the drop comes after what answered, at `to`.
        MovePointer(to);
    }
    Button(false);
    if (!heldKey.isEmpty()) {
        KeyUp(heldKey);
    }
}

QPoint WaylandSession::Arrange(const std::function<QPoint(const QImage&)>& find, QPoint wanted) {
    const QPoint none(-1, -1);
    ParkPointer();
    QPoint at = none;
    const auto seen = [&] {
        // Each look updates `at`, which the loops below rely on. Unlike in WaitForScreen, a null
        // screenshot is passed on, so `find` must cope with one.
        at = find(Screenshot());
        return at != none;
    };
    if (!WaitFor(seen, kShowTimeoutMs)) {
        return none;
    }
    // Moved from where it shows, and looked at until it shows where wanted: a compositor busy
    // with the move shows it on its way. A window that then moves by itself (its decorations
    // coming late, say) is moved again from there.
    WaitFor(
        [&] {
            if (at != wanted && at != none) {
                // The move is relative: a window seen at (300, 350) and wanted at (20, 200) is
                // moved by (-280, -150).
                MoveWindow(at, wanted - at);
                ParkPointer();
                // Leaves the latest position in `at`. If the window is still elsewhere after this
                // wait, the outer loop moves it again from there; if it is no longer found, the
                // outer loop ends.
                WaitFor([&] { return seen() && at == wanted; }, kStartTimeoutMs);
            }
            return at == wanted || at == none;
        },
        kShowTimeoutMs);
    // May differ from `wanted` when time ran out, so callers measure from the returned point.
    return at;
}
