#include "DragDesktop.h"

#include "Polling.h"
#include "ScreenChecks.h"

namespace {
constexpr int kShowTimeoutMs = 15000;
// Where weston's program window goes: near the corner, its menus and panel below the output's
// panel, as on the X server, where the window is in the corner.
const QPoint kGridCorner(20, 200);
// The output's bottom-right corner, on weston's background: no window is put there.
const QPoint kPointerParking(1275, 995);
}  // namespace

DragDesktop::DragDesktop(Kind kind) : kind_(kind) {
    if (kind_ == Kind::Wayland && x_.Started()) {
        weston_ = std::make_unique<WestonSession>(WestonSession::Backend::DesktopInsideXServer,
                                                  x_.Display());
    }
}

QString DragDesktop::Failure() const {
    if (!x_.Started()) {
        return QStringLiteral("Xvfb did not start");
    }
    return weston_ && !weston_->Started() ? weston_->Failure() : QString();
}

QPoint DragDesktop::StartProgram(const QString& home) {
    const QPoint none(-1, -1);
    if (weston_ ? !weston_->StartProgram(home)
                : (programWindow_ = x_.StartProgram(home)).isEmpty()) {
        return none;
    }
    const auto grid = [](const QImage& shot) {
        QPoint first;
        return ShowsEmptyGrid(shot, &first) ? first : QPoint(-1, -1);
    };
    // The X server has no window manager: the program is in the corner already.
    return Arrange(grid, kGridCorner);
}

std::unique_ptr<QProcess> DragDesktop::Start(const QString& program, const QStringList& arguments) {
    if (!weston_) {
        return x_.Start(program, arguments);
    }
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = weston_->ClientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    process->waitForStarted(kShowTimeoutMs);
    return process;
}

QPoint DragDesktop::Arrange(const std::function<QPoint(const QImage&)>& find, QPoint wanted) {
    const QPoint none(-1, -1);
    // Weston draws its pointer into its output, over whatever `find` looks for.
    const auto parkPointer = [this] {
        x_.Run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(kPointerParking.x()),
                QString::number(kPointerParking.y())});
    };
    if (weston_) {
        parkPointer();
    }
    QPoint at = none;
    const auto seen = [&] {
        at = find(x_.Screenshot());
        return at != none;
    };
    if (!WaitFor(seen, kShowTimeoutMs) || !weston_ || at == wanted) {
        return at;
    }
    // A window's corner just inside it: the press lands on the window, not on its frame.
    MoveWindow(at + QPoint(10, 10), wanted - at);
    parkPointer();
    const QPoint before = at;
    WaitFor([&] { return seen() && at != before; }, kShowTimeoutMs);
    // The compositor may still be placing it: looked at until two looks agree.
    WaitFor(
        [&] {
            const QPoint last = at;
            return seen() && at == last;
        },
        kShowTimeoutMs);
    return at;
}

void DragDesktop::MoveWindow(QPoint from, QPoint by) {
    x_.Drag(from, from + by, QStringLiteral("super"));
}
