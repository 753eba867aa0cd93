#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "WaylandSession.h"
#include "XvfbSession.h"

// The desktop a drag test runs on: a private X server with the program on it, or a Wayland
// compositor with the program and the tests' other programs as its clients, each driven as a
// user drives it.
class DragDesktop {
  public:
    enum class Kind { X11, Weston, Sway };

    explicit DragDesktop(Kind kind);
    // The first program this kind needs that is not installed; empty when all are.
    static QString MissingTool(Kind kind);

    // Why the desktop cannot be used; empty when it can.
    QString Failure() const;
    // Starts the program with HOME in `home`, near the screen's top-left corner; its first
    // Clip's top-left corner once the empty grid shows, or (-1, -1).
    QPoint StartProgram(const QString& home);
    // Starts another program on this desktop, as a client of its display.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments);
    // Waits until `find` sees a window in a screenshot; on a desktop that places windows itself,
    // moves it so `find` sees it at `wanted`. Where it is then, or (-1, -1) when it did not show.
    QPoint Arrange(const std::function<QPoint(const QImage&)>& find, QPoint wanted);
    QImage Screenshot();
    // A user's drag with the left button, as WaylandSession::Drag.
    void Drag(QPoint from, QPoint to, const QString& heldKey = {},
              const std::function<bool()>& readyToRelease = {});
    // Keys to the window that has the keyboard, as xdotool names them.
    void Key(const QString& keys);
    // What is wrong with how the program served its drags, from its log (ServingLog.h); empty
    // when nothing is, and on X11.
    QString ServingFault(int drags) const;
    // The program's standard error, for a failing test; empty on X11, where it is the tests'.
    QString ProgramLog() const;

    // The X server, on X11 only, and the program's main window on it.
    XvfbSession& X() { return *x_; }
    const QString& ProgramWindow() const { return programWindow_; }

  private:
    std::unique_ptr<XvfbSession> x_;
    std::unique_ptr<WaylandSession> wayland_;
    QString programWindow_;
};
