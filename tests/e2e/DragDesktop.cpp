/*
 * Runs a drag test's steps on either an X server or a Wayland compositor behind one interface. The
 * constructor creates exactly one of the two sessions, and the other pointer stays null for the
 * object's life. Later calls test the Wayland pointer and otherwise use the X one, so Failure
 * should be asked before the program is started. Positions are screenshot pixels, with (-1, -1)
 * meaning not found.
 */
#include "DragDesktop.h"

#include "Polling.h"
#include "ScreenChecks.h"
#include "ServingLog.h"

namespace {

constexpr int kShowTimeoutMs = 15000;
// As long as a large picture takes to be ready for a drag on a busy machine.
constexpr int kReadyTimeoutMs = 60000;

// Every kind but Sway maps to Weston, X11 included, so callers must rule X11 out first.
WaylandSession::Compositor CompositorOf(DragDesktop::Kind kind) {
    return kind == DragDesktop::Kind::Sway ? WaylandSession::Compositor::Sway
                                           : WaylandSession::Compositor::Weston;
}

}  // namespace

DragDesktop::DragDesktop(Kind kind) {
    if (kind == Kind::X11) {
        x_ = std::make_unique<XvfbSession>();
    } else {
        wayland_ = WaylandSession::Make(CompositorOf(kind));
    }
}

QString DragDesktop::MissingTool(Kind kind) {
    return kind == Kind::X11 ? QString() : WaylandSession::MissingTool(CompositorOf(kind));
}

QString DragDesktop::Failure() const {
    if (wayland_) {
        return wayland_->Failure();
    }
    return x_->Started() ? QString() : QStringLiteral("Xvfb did not start");
}

QPoint DragDesktop::StartProgram(const QString& home) {
    if (wayland_) {
        return wayland_->StartProgram(home) ? wayland_->PlaceProgram() : QPoint(-1, -1);
    }
    programWindow_ = x_->StartProgram(home);
    if (programWindow_.isEmpty()) {
        return {-1, -1};
    }
    // The X server has no window manager: the program is in the corner already.
    return Arrange(
        [](const QImage& shot) {
            QPoint first;
            // A miss must be (-1, -1): a default QPoint is (0, 0), which Arrange would take as
            // found.
            return ShowsEmptyGrid(shot, &first) ? first : QPoint(-1, -1);
        },
        {});
}

std::unique_ptr<QProcess> DragDesktop::Start(const QString& program, const QStringList& arguments) {
    return wayland_ ? wayland_->Start(program, arguments) : x_->Start(program, arguments);
}

QPoint DragDesktop::Arrange(const std::function<QPoint(const QImage&)>& find, QPoint wanted) {
    if (wayland_) {
        return wayland_->Arrange(find, wanted);
    }
    // On X11 nothing is moved and `wanted` is ignored; a timeout leaves the last miss, (-1, -1),
    // as the result.
    QPoint at(-1, -1);
    WaitFor(
        [&] {
            at = find(x_->Screenshot());
            return at != QPoint(-1, -1);
        },
        kShowTimeoutMs);
    return at;
}

QImage DragDesktop::Screenshot() {
    return wayland_ ? wayland_->Screenshot() : x_->Screenshot();
}

void DragDesktop::Drag(QPoint from, QPoint to, const QString& heldKey,
                       const std::function<bool()>& readyToRelease) {
    if (wayland_) {
        wayland_->Drag(from, to, heldKey, readyToRelease);
        return;
    }
    std::function<void()> beforeRelease;
    if (readyToRelease) {
        // The wait's result is dropped, so after 60 seconds the drag goes on even if the condition
        // never held.
        beforeRelease = [&] { WaitFor(readyToRelease, kReadyTimeoutMs); };
    }
    x_->Drag(from, to, heldKey, beforeRelease);
}

void DragDesktop::Key(const QString& keys) {
    if (wayland_) {
        wayland_->Key(keys);
    } else {
        x_->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    }
}

QString DragDesktop::ServingFault(int drags) const {
    // The leading :: reaches the free function; without it the name would find this member.
    return wayland_ ? ::ServingFault(wayland_->ProgramLog(), drags) : QString();
}

QString DragDesktop::ProgramLog() const {
    return wayland_ ? wayland_->ProgramLog() : QString();
}
