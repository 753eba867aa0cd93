#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

// A private Wayland compositor (weston) with the real program running on it natively, and the
// Wayland tools a user's desktop has (wl-copy, wl-paste, weston-screenshooter).
//
// Weston's headless backend has no seat, so there is no keyboard, pointer or clipboard on it;
// a session that needs them runs weston's X11 backend inside a private X server instead, whose
// window forwards xdotool's keys and clicks to the compositor as a real seat's input. There the
// kiosk shell shows one window filling the output; the desktop shell shows several side by side,
// placed by weston, and moves them with Super and a drag.
class WestonSession {
  public:
    enum class Backend { Headless, InsideXServer, DesktopInsideXServer };

    // `xDisplay` is the X server of the InsideXServer backend.
    explicit WestonSession(Backend backend, const QString& xDisplay = {});
    ~WestonSession();

    bool Started() const { return started_; }
    // Why the compositor did not start, for the test's message.
    const QString& Failure() const { return failure_; }

    // Starts build/vistrel (or the program VISTREL_E2E_PROGRAM names) on the compositor with HOME
    // in `home`, with no X server to fall back on; whether it started.
    bool StartProgram(const QString& home, const QStringList& arguments = {});
    // Takes the compositor away under the running program, as a desktop that dies; whether the
    // program ended within the time (not how: Qt ends it with an error status).
    bool EndCompositorUnderProgram(int timeoutMs = 10000);
    // Takes screenshots until one passes `shows`, or gives up; returns the last one taken.
    template <typename Check>
    QImage WaitForScreen(Check shows, int timeoutMs = 15000);
    QImage Screenshot();

    // Runs a Wayland tool on this compositor to its end; returns its standard output.
    QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);
    // The environment of a Wayland client of this compositor.
    QProcessEnvironment ClientEnvironment() const;

  private:
    bool WaitForSocket();

    QTemporaryDir runtimeDir_;
    QString socket_;
    QProcess weston_;
    std::unique_ptr<QProcess> program_;
    bool started_ = false;
    QString failure_;
};

template <typename Check>
QImage WestonSession::WaitForScreen(Check shows, int timeoutMs) {
    QImage shot;
    for (int waited = 0; waited < timeoutMs; waited += 250) {
        shot = Screenshot();
        if (!shot.isNull() && shows(shot)) {
            return shot;
        }
        QThread::msleep(250);
    }
    return shot;
}

class XvfbSession;

// Gives the keyboard to the compositor's window on the X server that hosts it, so xdotool's keys
// reach the compositor (clicks do not: it does not follow the X pointer); the window's id, empty
// when it is not there.
QString FocusCompositorWindow(XvfbSession& x);
