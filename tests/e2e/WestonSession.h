#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>

#include "WaylandSession.h"
#include "XvfbSession.h"

// Weston, with the program and the tests' other programs as its clients.
//
// Weston's headless backend has no seat, so there is no keyboard, pointer or clipboard on it;
// a session that needs them runs weston's X11 backend inside a private X server instead, whose
// window forwards xdotool's keys and pointer to the compositor as a real seat's input, and whose
// screen shows the compositor's output. Its desktop shell places windows itself and moves them
// with Super and a drag.
class WestonSession : public WaylandSession {
  public:
    enum class Backend { Headless, DesktopInsideXServer };

    explicit WestonSession(Backend backend);
    ~WestonSession() override;

    // Takes the compositor away under the running program, as a desktop that dies; whether the
    // program ended within the time (not how: Qt ends it with an error status).
    bool EndCompositorUnderProgram(int timeoutMs = 10000);

    QImage Screenshot() override;
    void Key(const QString& keys) override;
    void KeyDown(const QString& keys) override;
    void KeyUp(const QString& keys) override;
    void MovePointer(QPoint at) override;
    void Button(bool down) override;

  protected:
    QProcessEnvironment ClientEnvironment() const override;
    void MoveWindow(QPoint at, QPoint by) override;

  private:
    bool WaitForSocket();
    // Gives the keyboard to the compositor's window on the X server, so xdotool's keys reach
    // the compositor; whether the window is there.
    bool FocusCompositorWindow();
    void XDoTool(const QStringList& arguments);

    std::unique_ptr<XvfbSession> x_;
    // Where the test last put the pointer; only the test moves it.
    std::optional<QPoint> pointer_;
    QString socket_;
    QProcess weston_;
};
