#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "WaylandSession.h"

// Sway, a wlroots compositor, headless with its software renderer: the program and the tests'
// other programs are its clients, every window floats where it is put, as on a desktop that
// stacks windows, and the pointer does not move the focus.
//
// Sway refuses root: where the tests run as root, the compositor runs as an unprivileged user,
// and its clients (the program and every tool) as root, which reaches the compositor's socket
// and the build's programs wherever the checkout is (a folder other users cannot enter, such as
// /root or a private temporary one, included). The headless
// seat has no devices: keys come through wtype's virtual keyboard (one that stays is kept in the
// seat, or Qt deactivates its window whenever the last keyboard goes), the pointer through a
// virtual pointer of the tests' own (e2e/wlpointer), screenshots from grim, and windows are
// moved through sway's IPC.
class SwaySession : public WaylandSession {
  public:
    SwaySession();
    ~SwaySession() override;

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
    bool StartCompositor();
    bool StartSeat();
    // Sends a command to the pointer and waits for its answer.
    void Point(const QByteArray& command);
    // Runs a sway command; whether sway took it.
    bool SwayMsg(const QStringList& arguments);

    // The clients' own runtime folder: Qt refuses one that is not its user's.
    QTemporaryDir clientRuntimeDir_;
    QString socket_;
    QProcess sway_;
    std::unique_ptr<QProcess> keyboard_;
    std::unique_ptr<QProcess> pointer_;
    // wtype holding the keys of KeyDown until KeyUp.
    std::unique_ptr<QProcess> held_;
};
