#include "WestonSession.h"

#include "ToolRun.h"
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {
constexpr int kStartTimeoutMs = 15000;
}

WestonSession::WestonSession(Backend backend, const QString& xDisplay)
    : socket_(QStringLiteral("vistrel-test-%1").arg(QCoreApplication::applicationPid())) {
    // Wayland clients refuse a runtime folder others can enter; QTemporaryDir makes it 0700.
    if (!runtimeDir_.isValid()) {
        failure_ = QStringLiteral("no private runtime folder");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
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
        arguments << QStringLiteral("--backend=x11-backend.so");
        // Windows fill the output: no panel to hit by mistake, no placement that could push
        // the grid off the output. (The kiosk shell shows only the focused window of a seat,
        // so the seatless headless output keeps the desktop shell.)
        if (backend == Backend::InsideXServer) {
            arguments << QStringLiteral("--shell=kiosk-shell.so");
        }
        environment.insert(QStringLiteral("DISPLAY"), xDisplay);
    }
    weston_.setProcessEnvironment(environment);
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    weston_.start(QStringLiteral("weston"), arguments);
    started_ = weston_.waitForStarted(kStartTimeoutMs) && WaitForSocket();
    if (!started_) {
        failure_ = QStringLiteral("weston did not start: ") +
                   QString::fromLocal8Bit(weston_.readAll().right(2000));
    }
}

WestonSession::~WestonSession() {
    if (program_) {
        program_->kill();
        program_->waitForFinished(5000);
    }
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

QProcessEnvironment WestonSession::ClientEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    // Without an X server to fall back on, a client that starts at all runs on Wayland.
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

bool WestonSession::StartProgram(const QString& home, const QStringList& arguments) {
    program_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = ClientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    program_->setProcessEnvironment(environment);
    program_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_->start(qEnvironmentVariable("VISTREL_E2E_PROGRAM", QStringLiteral(VISTREL_EXECUTABLE)),
                    arguments);
    return program_->waitForStarted(kStartTimeoutMs);
}

bool WestonSession::EndCompositorUnderProgram(int timeoutMs) {
    StopServer(weston_);
    return program_ && program_->waitForFinished(timeoutMs) &&
           program_->exitStatus() == QProcess::NormalExit;
}

QByteArray WestonSession::Run(const QString& program, const QStringList& arguments, int timeoutMs) {
    return RunTool(ClientEnvironment(), program, arguments, timeoutMs);
}

QImage WestonSession::Screenshot() {
    // weston-screenshooter writes a file named by the time into its working folder.
    QTemporaryDir shots;
    QProcess tool;
    tool.setProcessEnvironment(ClientEnvironment());
    tool.setWorkingDirectory(shots.path());
    tool.start(QStringLiteral("weston-screenshooter"), {});
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    const QStringList files = QDir(shots.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    if (files.isEmpty()) {
        return {};
    }
    return QImage(QDir(shots.path()).filePath(files.constFirst()))
        .convertToFormat(QImage::Format_RGB32);
}

QString FocusCompositorWindow(XvfbSession& x) {
    const QString window = QString::fromLatin1(
        x.Run(QStringLiteral("xdotool"),
              {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("weston")})
            .trimmed()
            .split('\n')
            .constLast());
    if (!window.isEmpty()) {
        x.Run(QStringLiteral("xdotool"),
              {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    }
    return window;
}
