#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "XvfbSession.h"

class WaylandSession;

// A program a test started, ended when the test lets go of it.
struct KillProcess {
    void operator()(QProcess* process) const;
};
using TStartedProcess = std::unique_ptr<QProcess, KillProcess>;

// Starts a clipboard owner on the session's display that says "ready" once it owns the
// clipboard, by default the tests' own (e2e/clipowner), which can be slow, hang or die; returns
// then.
TStartedProcess StartClipOwner(XvfbSession& session, const QStringList& arguments,
                               const QString& program = QStringLiteral(VISTREL_CLIP_OWNER));
// The same on the compositor, with the tests' own Wayland owner (e2e/wlowner), which keeps the
// keyboard until told to let it go (LetGoOfKeyboard).
TStartedProcess StartClipOwner(WaylandSession& session, const QStringList& arguments);
// Has the Wayland owner close its window, as wl-copy does once it owns the clipboard; whether it
// did. The compositor gives the keyboard back to the window that had it.
bool LetGoOfKeyboard(QProcess& owner);

// Reads what a program the test started says on `channel` until it says `word` (an owner's
// "ready", or "asked": a program asked it for the data; a reader's "paused" on its standard
// error) or the time is up; whether it said it. What it said before is not read again.
bool WaitForSaying(QProcess& program, const QByteArray& word, int timeoutMs,
                   QProcess::ProcessChannel channel = QProcess::StandardOutput);
