/*
 * Runs a Weston compositor for the tests and turns their input calls into xdotool commands. The
 * constructor works in a fixed order: the private X server where one is asked for, then weston,
 * then its socket, then the keyboard focus; a step that fails leaves its reason in failure_ and
 * ends the setup. Input and screenshots depend on x_: without it, input calls send nothing and a
 * picture comes from weston-screenshooter. The runtime folder and the socket name must be the same
 * for weston, WaitForSocket and the clients.
 */
#include "WestonSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "Polling.h"
#include "ToolRun.h"

namespace {
// Spent once on the process and again on its socket, so a start can take up to 30 s.
constexpr int kStartTimeoutMs = 15000;
}

WestonSession::WestonSession(Backend backend)
    : WaylandSession(false),
      socket_(QStringLiteral("vistrel-test-%1").arg(QCoreApplication::applicationPid())) {
    if (!failure_.isEmpty()) {
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    // Weston must not find the desktop the tests run on; the X11 case puts DISPLAY back, naming
    // the private server.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    QStringList arguments{QStringLiteral("--socket=") + socket_, QStringLiteral("--idle-time=0"),
                          QStringLiteral("--use-pixman"), QStringLiteral("--width=1280"),
                          QStringLiteral("--height=1000"),
                          // Lets weston-screenshooter take the whole output.
                          QStringLiteral("--debug")};
    if (backend == Backend::Headless) {
        arguments << QStringLiteral("--backend=headless-backend.so");
    } else {
        x_ = std::make_unique<XvfbSession>();
        if (!x_->Started()) {
            failure_ = QStringLiteral("Xvfb did not start");
            return;
        }
        arguments << QStringLiteral("--backend=x11-backend.so");
        environment.insert(QStringLiteral("DISPLAY"), x_->Display());
    }
    // The process takes a copy, so DISPLAY has to be in the environment by now.
    weston_.setProcessEnvironment(environment);
    // Brings weston's error output into what readAll returns for the failure message.
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    weston_.start(QStringLiteral("weston"), arguments);
    // A running process is not enough: clients can connect only once the socket is there.
    if (!weston_.waitForStarted(kStartTimeoutMs) || !WaitForSocket()) {
        failure_ = QStringLiteral("weston did not start: ") +
                   QString::fromLocal8Bit(weston_.readAll().right(2000));
    } else if (x_ && !FocusCompositorWindow()) {
        failure_ = QStringLiteral("the compositor's window is not on the X server");
    }
}

WestonSession::~WestonSession() {
    // x_ still exists in this body, so weston is stopped before the X server it draws on.
    StopServer(weston_);
}

bool WestonSession::WaitForSocket() {
    const QString path = QDir(runtimeDir_.path()).filePath(socket_);
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired() && weston_.state() == QProcess::Running) {
        if (QFileInfo::exists(path)) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

bool WestonSession::FocusCompositorWindow() {
    // xdotool prints one window id a line. Trimming drops the last line break, so "12\n34\n" gives
    // "34" and not an empty piece; no output gives one empty piece, so constLast has something to
    // return.
    const QString window = QString::fromLatin1(
        x_->Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("weston")})
            .trimmed()
            .split('\n')
            .constLast());
    if (!window.isEmpty()) {
        XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    }
    return !window.isEmpty();
}

QProcessEnvironment WestonSession::ClientEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    // Without an X server to fall back on, a client that starts at all runs on Wayland.
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

bool WestonSession::EndCompositorUnderProgram(int timeoutMs) {
    // The compositor goes first, then the wait. No program, a timeout and a crash all give false;
    // an error exit code still counts as ended.
    StopServer(weston_);
    QProcess* program = Program();
    return program && program->waitForFinished(timeoutMs) &&
           program->exitStatus() == QProcess::NormalExit;
}

QImage WestonSession::Screenshot() {
    if (x_) {
        return x_->Screenshot();
    }
    // weston-screenshooter writes a file named by the time into its working folder.
    QTemporaryDir shots;
    QProcess tool;
    Prepare(tool);
    tool.setWorkingDirectory(shots.path());
    tool.start(QStringLiteral("weston-screenshooter"), {});
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    // The folder is new for each call, so a PNG in it is this call's picture, whatever its name.
    const QStringList files = QDir(shots.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    if (files.isEmpty()) {
        return {};
    }
    return QImage(QDir(shots.path()).filePath(files.constFirst()))
        .convertToFormat(QImage::Format_RGB32);
}

void WestonSession::XDoTool(const QStringList& arguments) {
    if (x_) {
        x_->Run(QStringLiteral("xdotool"), arguments);
    }
}

void WestonSession::Key(const QString& keys) {
    XDoTool({QStringLiteral("key"), keys});
}

void WestonSession::KeyDown(const QString& keys) {
    XDoTool({QStringLiteral("keydown"), keys});
}

void WestonSession::KeyUp(const QString& keys) {
    XDoTool({QStringLiteral("keyup"), keys});
}

void WestonSession::MovePointer(QPoint at) {
    // Where it is already, --sync would wait for a motion that never comes, until the tool's
    // time runs out: a click's steps stay put.
    if (pointer_ == at) {
        return;
    }
    // --sync: the X server has moved the pointer, so the compositor's window has the motion
    // queued before anything the test does next.
    XDoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
             QString::number(at.y())});
    // Empty until the first move, which is therefore sent even to (0, 0).
    pointer_ = at;
}

void WestonSession::Button(bool down) {
    XDoTool({down ? QStringLiteral("mousedown") : QStringLiteral("mouseup"), QStringLiteral("1")});
}

void WestonSession::MoveWindow(QPoint at, QPoint by) {
    // Just inside the window: the press lands on it, not on its frame.
    const QPoint grab = at + QPoint(10, 10);
    // With at (100, 50) and by (30, 0), the drag runs from (110, 60) to (140, 60).
    Drag(grab, grab + by, QStringLiteral("super"));
}
