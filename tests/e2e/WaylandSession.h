#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "SessionUser.h"

// A private Wayland compositor with the real program running on it natively, the tests' other
// programs as its clients, and a seat that the test drives as a user does: keys, a pointer and
// screenshots. What differs between compositors (how they start, where their input comes from,
// how a window is moved) is the implementations' business; a test asks for what a user does.
class WaylandSession {
  public:
    enum class Compositor { Weston, Sway };

    // A session with a desktop of its own that places windows as they come and lets the test
    // move them, and a seat.
    static std::unique_ptr<WaylandSession> Make(Compositor compositor);
    // The first program the session needs that is not installed, with its Debian package; empty
    // when all are.
    static QString MissingTool(Compositor compositor);
    static std::string Name(Compositor compositor);

    virtual ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Why the compositor or its seat did not start; empty once they did.
    const QString& Failure() const { return failure_; }

    // Starts build/vistrel (or the program VISTREL_E2E_PROGRAM names) with HOME in `home`, with
    // no X server to fall back on, saying how it serves the clipboard on its standard error;
    // whether it started.
    bool StartProgram(const QString& home, const QStringList& arguments = {});
    // Waits until the program's window shows its empty grid, moves the window so the grid's
    // first Clip is at a place clear of the desktop's panels, and waits until the window has
    // the keyboard; the first Clip's top-left corner then, or (-1, -1).
    QPoint PlaceProgram();
    // What the program has written to its standard error so far.
    QString ProgramLog() const;

    // Makes the process a client of this compositor. Clients run as the tests' own user, who
    // reaches the build's programs wherever the checkout is; only the compositor may not.
    void Prepare(QProcess& process) const;
    // Starts a program as a client (Qt's on Wayland) that runs until it ends or is killed.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments);
    // Runs a tool as a client to its end; its standard output, empty when it did not end in time.
    QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);

    virtual QImage Screenshot() = 0;
    // The screen once `shows` holds for it, or the last one seen when it did not in time.
    QImage WaitForScreen(const std::function<bool(const QImage&)>& shows, int timeoutMs = 15000);

    // Keys as xdotool names them: "ctrl+v", "Escape", "alt+e". KeyDown holds them until KeyUp.
    virtual void Key(const QString& keys) = 0;
    virtual void KeyDown(const QString& keys) = 0;
    virtual void KeyUp(const QString& keys) = 0;
    // The pointer, in the output's pixels, and its left button; each has reached the
    // compositor, in order, when the next comes.
    virtual void MovePointer(QPoint at) = 0;
    virtual void Button(bool down) = 0;
    // Moves the pointer out of the way of what the test looks for: the compositor draws it on
    // its output, and the windows below it see it hover.
    void ParkPointer();
    // Presses at `from`, moves to `to` in a few steps and lets go there, holding `heldKey` (such
    // as "ctrl") throughout when one is named. With `readyToRelease`, the button stays down
    // until it holds, the pointer moving a pixel to and fro over `to` meanwhile as a hand does:
    // a drag between programs must be under way, and over a program that took it, before the
    // button comes up, and the compositor shows a drag to the window below only as the pointer
    // moves.
    void Drag(QPoint from, QPoint to, const QString& heldKey = {},
              const std::function<bool()>& readyToRelease = {});
    // Waits until `find` sees a window in a screenshot and moves it until `find` sees it at
    // `wanted`; where it is then, or (-1, -1) when it did not show.
    QPoint Arrange(const std::function<QPoint(const QImage&)>& find, QPoint wanted);

  protected:
    explicit WaylandSession(bool unprivileged);

    // The environment of a Wayland client of this compositor.
    virtual QProcessEnvironment ClientEnvironment() const = 0;
    // Moves the window that shows at `at` by `by`, as its desktop lets a user.
    virtual void MoveWindow(QPoint at, QPoint by) = 0;
    // Fails the session when the path could not be handed over to its user.
    void HandOverOrFail(const QString& path);
    QProcess* Program() const { return program_.get(); }

    SessionUser user_;
    // The compositor's sockets and the session's own files, the compositor's user's.
    QTemporaryDir runtimeDir_;
    QString failure_;

  private:
    std::unique_ptr<QProcess> program_;
    QString programLog_;
};
