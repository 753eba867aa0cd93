#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

struct xcb_connection_t;

// A private X server (Xvfb) with the real program running on it, driven from outside with the
// tools a user's desktop has (xdotool, xclip, ImageMagick's import).
class XvfbSession {
  public:
    XvfbSession();
    ~XvfbSession();

    bool Started() const { return !display_.isEmpty(); }
    const QString& Display() const { return display_; }

    // Starts build/vistrel (or the program VISTREL_E2E_PROGRAM names) with HOME in `home`;
    // returns its main window id once the window is on screen (not yet painted: wait for what
    // it should show), or "" on time-out.
    QString StartProgram(const QString& home, const QStringList& arguments = {});
    // Starts a program on this display that runs until it ends by itself or is killed.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments);
    // The ids of the visible windows whose names match the pattern, now.
    QStringList VisibleWindows(const QString& namePattern);
    // The id of a visible window whose name matches the pattern, other than `besides`, or "" on
    // time-out.
    QString WaitForWindow(const QString& namePattern, int timeoutMs = 10000,
                          const QString& besides = {});
    // Offers a PNG file on the clipboard the way another program does: xclip stays in the
    // background as the owner until a program takes the clipboard over. Returns once xclip owns
    // the clipboard, so a paste that follows gets this picture; null when it did not within the
    // time. The earlier owner loses the clipboard first, so an earlier offer ends.
    std::unique_ptr<QProcess> OfferImage(const QString& pngPath);
    // Runs a tool on this display; returns its standard output.
    QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);
    QImage Screenshot();
    // The screen once `shows` holds for it, or the last one seen when it did not in time.
    QImage ScreenWhere(const std::function<bool(const QImage&)>& shows, int timeoutMs = 10000);
    // The window's position on the screen.
    QPoint WindowPosition(const QString& windowId);
    // Presses the mouse at `from`, moves to `to` in a few steps and releases there, as a user
    // drags files from a file manager, holding `heldKey` (such as "ctrl") throughout when one is
    // named; `beforeRelease` runs while the button is still down at `to`. Returns at once, the
    // drop may be still under way.
    void Drag(QPoint from, QPoint to, const QString& heldKey = {},
              const std::function<void()>& beforeRelease = {});
    // The same from the tests' own drag source (e2e/dragsource), released once the drop target
    // has answered the pointer at `to` (a pixel below it), however long that takes: Qt's drag
    // sends a target a position only once the last one is answered, and a drop whose position
    // was not answered is not made. Returns at once after the release, the drop may be still
    // under way.
    void DragFrom(QProcess& source, QPoint from, QPoint to);
    // Waits for the save dialog, gives it the keyboard, types `path` into its name field and
    // presses Return; false when no dialog opened.
    bool SaveAs(const QString& path);
    // Asks a window to close as a window manager's close box does (WM_DELETE_WINDOW).
    void RequestClose(const QString& windowId);
    // Whether the program ended within the time, with exit code 0.
    bool ProgramEndsCleanly(int timeoutMs = 10000);
    // How the X server goes: asked to end, as a logout that ends the display first does, or
    // killed, as when it crashes.
    enum class ServerEnd { Asked, Killed };
    // Takes the X server away under the running program; whether the program ended within the
    // time by itself, not by a signal (Qt ends a program that lost its display with an error
    // status). The session is over.
    bool EndServerUnderProgram(ServerEnd how, int timeoutMs = 10000);
    // Ends the program as the out-of-memory killer does: SIGKILL, no chance to clean up.
    void KillProgram();
    // The most memory the program has held so far (VmHWM), in bytes; -1 when it does not run.
    qint64 ProgramPeakMemory() const;

  private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    void StartServer();
    // Moves the pointer to `at`.
    void MoveTo(QPoint at);
    // Presses the mouse at `from` and moves to `to` in a few steps, holding `heldKey` when one
    // is named.
    void PressAndMove(QPoint from, QPoint to, const QString& heldKey);
    void Release(const QString& heldKey);
    // The window that owns the CLIPBOARD selection, or none.
    uint32_t ClipboardOwner();
    // Takes the clipboard from its owner and leaves it without one.
    void EmptyClipboard();
    // Whether the server runs, and what it last said: for a test that fails to start.
    QString ServerState();
    QProcessEnvironment DisplayEnvironment() const;

    QProcess xvfb_;
    std::unique_ptr<xcb_connection_t, Disconnect> keeper_;
    std::unique_ptr<QProcess> program_;
    QString display_;
};

// Turns rollover selection off in the settings file of `home`, so the pointer resting on the
// grid as the window appears, or crossing it before a slow drag has begun, moves no selection.
void WriteSettingsWithoutRollover(const QString& home);
