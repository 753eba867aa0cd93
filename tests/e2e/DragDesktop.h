#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "WestonSession.h"
#include "XvfbSession.h"

// The desktop a drag test runs on: a private X server with the program on it, or weston inside
// that server with the program and the tests' other programs as its Wayland clients. Either way
// xdotool's pointer and keys on the X server are the user's: weston's window hands them to its
// seat, and the X server's screen shows weston's output.
class DragDesktop {
  public:
    enum class Kind { X11, Wayland };

    explicit DragDesktop(Kind kind);

    // Why the desktop cannot be used; empty when it can.
    QString Failure() const;
    // Starts the program with HOME in `home`, near the screen's top-left corner; its first
    // Clip's top-left corner once the empty grid shows, or (-1, -1).
    QPoint StartProgram(const QString& home);
    // Starts another program on this desktop, as a client of its display.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments);
    // Waits until `find` sees a window in a screenshot; on weston, which places windows itself,
    // moves it so `find` sees it at `wanted`. Where it is then, or (-1, -1) when it did not show.
    QPoint Arrange(const std::function<QPoint(const QImage&)>& find, QPoint wanted);
    XvfbSession& X() { return x_; }
    // The program's main window on the X server; empty on weston.
    const QString& ProgramWindow() const { return programWindow_; }

  private:
    // Drags the window under `from` by `by`, as weston moves windows: Super and a drag.
    void MoveWindow(QPoint from, QPoint by);

    Kind kind_;
    XvfbSession x_;
    std::unique_ptr<WestonSession> weston_;
    QString programWindow_;
};
