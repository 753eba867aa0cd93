/*
 * Runs a headless sway and lets a test act on it as a user would: screenshots through grim, keys
 * through wtype, the pointer through a helper program, windows through swaymsg. The constructor
 * starts the compositor before the seat, since the keyboard and pointer are clients of its socket,
 * and leaves the reason for a failure in failure_. Keys held down live in a wtype process that
 * lasts from KeyDown to KeyUp. Sway and its clients have separate runtime folders, so clients are
 * given the socket by its full path.
 */
#include "SwaySession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>

#include "ClipOwners.h"
#include "Polling.h"
#include "ToolRun.h"

namespace {

constexpr int kStartTimeoutMs = 15000;
// The same size as the output line in kConfig. The pointer helper is told these numbers, so the
// two must change together.
constexpr int kOutputWidth = 1280;
constexpr int kOutputHeight = 1000;
// As long as any test runs: the keyboard that stays in the seat.
constexpr char kKeyboardLifeMs[] = "86400000";
constexpr int kPointerCapability = 1;
constexpr int kKeyboardCapability = 2;

// Every window floats: placed by sway at first, then where the test moves it, as on a desktop
// that stacks windows; the pointer moves no focus, as a test's drag crosses other windows.
constexpr char kConfig[] =
    "xwayland disable\n"
    "output HEADLESS-1 resolution 1280x1000 position 0 0\n"
    "focus_follows_mouse no\n"
    "for_window [title=\".*\"] floating enable\n"
    "for_window [app_id=\".*\"] floating enable\n";

// xdotool's keys ("ctrl+v", "alt+e", "super") as wtype's arguments that press them, and those
// that let them go.
struct WtypeKeys {
    QStringList press;
    QStringList release;
};

WtypeKeys Wtype(const QString& keys) {
    static const QStringList kModifiers{QStringLiteral("ctrl"), QStringLiteral("alt"),
                                        QStringLiteral("shift"), QStringLiteral("super")};
    WtypeKeys wtype;
    for (const QString& key : keys.split(u'+')) {
        if (kModifiers.contains(key)) {
            // wtype knows this modifier as logo.
            const QString name = key == QStringLiteral("super") ? QStringLiteral("logo") : key;
            wtype.press << QStringLiteral("-M") << name;
            // The name goes in front first and its flag second, so the pair reads -m name. After
            // ctrl and then shift the list is -m shift -m ctrl, the reverse of the pressing.
            wtype.release.prepend(name);
            wtype.release.prepend(QStringLiteral("-m"));
        } else {
            wtype.press << QStringLiteral("-P") << key;
            wtype.release << QStringLiteral("-p") << key;
        }
    }
    return wtype;
}

// Whether the process waits in a read of its standard input (Linux's system call 0, on
// descriptor 0).
bool WaitsForInput(const QProcess& process) {
    // The file gives the number of the system call the process is blocked in, then its arguments
    // in hex; for a process that is running it says so in a word instead. Number 0 is read on
    // x86-64. A process that has ended has no such file, which gives false.
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(process.processId()));
    return syscall.open(QIODevice::ReadOnly) && syscall.readAll().startsWith("0 0x0 ");
}

// The floating windows of sway's tree, bottom first.
void CollectFloating(const QJsonObject& node, QList<QJsonObject>& windows) {
    for (const QJsonValue& child : node.value(QStringLiteral("floating_nodes")).toArray()) {
        windows << child.toObject();
    }
    // Floating windows hang from their workspace, so the walk goes down through the tiled nodes to
    // reach them. The floating ones are added as they are and not entered.
    for (const QJsonValue& child : node.value(QStringLiteral("nodes")).toArray()) {
        CollectFloating(child.toObject(), windows);
    }
}

// A missing key reads as 0, so a node without a rectangle gives an empty one, which contains no
// point.
QRect Rect(const QJsonObject& window) {
    const QJsonObject rect = window.value(QStringLiteral("rect")).toObject();
    return {rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
            rect.value(QStringLiteral("width")).toInt(),
            rect.value(QStringLiteral("height")).toInt()};
}

}  // namespace

SwaySession::SwaySession() : WaylandSession(true) {
    // Each branch first asks whether failure_ is empty, so a reason already there is kept and
    // nothing is started after it.
    if (failure_.isEmpty() && !clientRuntimeDir_.isValid()) {
        failure_ = QStringLiteral("no runtime folder for the clients");
    } else if (failure_.isEmpty() && !StartCompositor()) {
        QFile log(QDir(runtimeDir_.path()).filePath(QStringLiteral("sway.log")));
        log.open(QIODevice::ReadOnly);
        failure_ = QStringLiteral("sway did not start: ") +
                   QString::fromLocal8Bit(log.readAll().right(2000));
    } else if (failure_.isEmpty() && !StartSeat()) {
        failure_ = QStringLiteral("sway's seat did not get the tests' keyboard and pointer");
    }
}

SwaySession::~SwaySession() {
    // The helpers end before the compositor they are connected to. Any of them may be null: held_
    // outside a KeyDown, the others when the seat was never started.
    for (QProcess* process : {held_.get(), pointer_.get(), keyboard_.get()}) {
        if (process) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    StopServer(sway_);
}

bool SwaySession::StartCompositor() {
    const QDir runtime(runtimeDir_.path());
    QFile config(runtime.filePath(QStringLiteral("sway.config")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0) {
        return false;
    }
    // Closing writes out what is still buffered, so sway reads the whole configuration.
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), runtime.path());
    environment.insert(QStringLiteral("SWAYSOCK"), runtime.filePath(QStringLiteral("sway.sock")));
    // One output in memory, drawn in software and without input devices, so neither a screen nor a
    // graphics card is needed.
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    sway_.setProcessEnvironment(environment);
    // This must come before start, as the change of user happens in the child before it becomes
    // sway.
    user_.Apply(sway_);
    // Errors go into the same log as other output, the one the constructor quotes when the start
    // fails.
    sway_.setProcessChannelMode(QProcess::MergedChannels);
    sway_.setStandardOutputFile(runtime.filePath(QStringLiteral("sway.log")));
    sway_.start(QStringLiteral("sway"), {QStringLiteral("-c"), config.fileName()});
    if (!sway_.waitForStarted(kStartTimeoutMs)) {
        return false;
    }
    // Sway names its socket itself, in the runtime folder that is the session's alone; its IPC
    // answers once the output is there.
    return WaitFor(
        [&] {
            // QDir::System is what makes the listing include sockets. The expression then keeps
            // wayland-1 and drops a name such as wayland-1.lock.
            const QStringList sockets =
                runtime.entryList({QStringLiteral("wayland-*")}, QDir::System)
                    .filter(QRegularExpression(QStringLiteral("^wayland-\\d+$")));
            // Gives an empty string while there is no socket yet, and the condition below then
            // stops before it runs swaymsg.
            socket_ = sockets.value(0);
            return sway_.state() == QProcess::Running && !socket_.isEmpty() &&
                   SwayMsg({QStringLiteral("-t"), QStringLiteral("get_outputs")});
        },
        kStartTimeoutMs);
}

bool SwaySession::StartSeat() {
    const auto seatCan = [this](int capability) {
        const QJsonArray seats =
            QJsonDocument::fromJson(
                Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_seats")}))
                .array();
        return !seats.isEmpty() &&
               (seats.first().toObject().value(QStringLiteral("capabilities")).toInt() &
                capability) != 0;
    };
    keyboard_ = std::make_unique<QProcess>();
    Prepare(*keyboard_);
    // The time is 24 hours in milliseconds. wtype sleeps through it, and its virtual keyboard
    // exists as long as the process does, also between the short wtype runs that Key makes.
    keyboard_->start(QStringLiteral("wtype"),
                     {QStringLiteral("-s"), QString::fromLatin1(kKeyboardLifeMs)});
    pointer_ = std::make_unique<QProcess>();
    Prepare(*pointer_);
    // The helper's complaints appear among the tests' own output, while its standard output stays
    // with us for the answers "ready" and "done".
    pointer_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pointer_->start(QStringLiteral(VISTREL_WL_POINTER),
                    {QString::number(kOutputWidth), QString::number(kOutputHeight)});
    if (!keyboard_->waitForStarted(kStartTimeoutMs) || !pointer_->waitForStarted(kStartTimeoutMs) ||
        !WaitForSaying(*pointer_, "ready", kStartTimeoutMs) ||
        !WaitFor([&] { return seatCan(kKeyboardCapability | kPointerCapability); },
                 kStartTimeoutMs)) {
        return false;
    }
    ParkPointer();
    return true;
}

QProcessEnvironment SwaySession::ClientEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), clientRuntimeDir_.path());
    // libwayland takes an absolute path as it stands, without putting XDG_RUNTIME_DIR in front. A
    // bare socket name would be looked for in the clients' folder, where sway's socket is not.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                       QDir(runtimeDir_.path()).filePath(socket_));
    environment.insert(QStringLiteral("SWAYSOCK"),
                       QDir(runtimeDir_.path()).filePath(QStringLiteral("sway.sock")));
    // A home of the clients' own, for those that keep caches there.
    environment.insert(QStringLiteral("HOME"), clientRuntimeDir_.path());
    // Leaves clients no X display to open their windows on instead of sway.
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

bool SwaySession::SwayMsg(const QStringList& arguments) {
    QProcess tool;
    Prepare(tool);
    tool.start(QStringLiteral("swaymsg"), arguments);
    // The exit code means something only after a normal exit, so that is asked first. A tool that
    // did not start or takes over 10 seconds counts as failed.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

QImage SwaySession::Screenshot() {
    // Bytes that are no PNG give a null image. The format is the one the test pictures are made
    // in, so images can be compared directly.
    return QImage::fromData(Run(QStringLiteral("grim"), {QStringLiteral("-")}), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

void SwaySession::Key(const QString& keys) {
    const WtypeKeys wtype = Wtype(keys);
    // Pressing and letting go happen in one wtype run, so no key stays down afterwards.
    Run(QStringLiteral("wtype"), wtype.press + wtype.release);
}

void SwaySession::KeyDown(const QString& keys) {
    // wtype holds the keys while it reads its standard input, which stays open until KeyUp.
    held_ = std::make_unique<QProcess>();
    Prepare(*held_);
    const WtypeKeys wtype = Wtype(keys);
    // wtype works through its arguments in order: it presses, reads standard input at the "-", and
    // goes on to the releases only when that input ends. For "super" the arguments are -M logo -
    // -m logo.
    held_->start(QStringLiteral("wtype"),
                 wtype.press + QStringList{QStringLiteral("-")} + wtype.release);
    held_->waitForStarted(kStartTimeoutMs);
    // It reads once the compositor has taken the keys, which wtype waits for.
    WaitFor([&] { return WaitsForInput(*held_); }, kStartTimeoutMs);
}

// The keys need no naming here, as the waiting process was given its releases at KeyDown. Without
// a KeyDown before it, this does nothing.
void SwaySession::KeyUp(const QString& /*keys*/) {
    if (held_) {
        // The end of input is what lets wtype go on to the releases; killing it would skip them.
        held_->closeWriteChannel();
        held_->waitForFinished(kStartTimeoutMs);
        held_.reset();
    }
}

void SwaySession::Point(const QByteArray& command) {
    // The helper takes one command a line, such as "move 506 50", and its answer is awaited before
    // the test goes on.
    pointer_->write(command + '\n');
    WaitForSaying(*pointer_, "done", kStartTimeoutMs);
}

void SwaySession::MovePointer(QPoint at) {
    Point(QStringLiteral("move %1 %2").arg(at.x()).arg(at.y()).toLatin1());
}

void SwaySession::Button(bool down) {
    Point(down ? "down" : "up");
}

void SwaySession::MoveWindow(QPoint at, QPoint by) {
    QList<QJsonObject> windows;
    CollectFloating(QJsonDocument::fromJson(Run(QStringLiteral("swaymsg"),
                                                {QStringLiteral("-t"), QStringLiteral("get_tree")}))
                        .object(),
                    windows);
    // The topmost window there: sway draws the last ones over the others.
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        if (Rect(*window).contains(at)) {
            // By so many pixels, not to a position: sway places a window by its title bar,
            // which its tree leaves out of the window's rectangle.
            const QString moves =
                QStringLiteral("move %1 %2 px, move %3 %4 px")
                    .arg(by.x() < 0 ? QStringLiteral("left") : QStringLiteral("right"))
                    .arg(std::abs(by.x()))
                    .arg(by.y() < 0 ? QStringLiteral("up") : QStringLiteral("down"))
                    .arg(std::abs(by.y()));
            // The id picks the window whether or not it has the focus. A by of (-30, 12) becomes
            // "move left 30 px, move down 12 px".
            SwayMsg({QStringLiteral("[con_id=%1]").arg(window->value(QStringLiteral("id")).toInt()),
                     moves});
            // Only the topmost match moves; windows beneath it at the same point stay. Where no
            // window contains the point, nothing is sent.
            return;
        }
    }
}
