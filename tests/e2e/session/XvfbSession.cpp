#include "XvfbSession.h"

#include "Polling.h"
#include "ToolRun.h"

#include <xcb/xcb.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/FileIO.h"

namespace {
constexpr int kStartTimeoutMs = 15000;
constexpr int kStartAttempts = 3;
// Generous: xclip reads the whole file before it takes the clipboard, on a loaded machine too.
constexpr int kOfferTimeoutMs = 30000;

template <typename Reply>
using TReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Reads the program's output line by line until it says `line`; whether it did in time.
bool SaysInTime(QProcess& program, const QByteArray& line, const QDeadlineTimer& deadline) {
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        if (!program.canReadLine()) {
            program.waitForReadyRead(100);
        } else if (program.readLine().trimmed() == line) {
            return true;
        }
    }
    return false;
}

// What the tests' drag source says as it handles a move of the pointer to `at` during a drag.
QByteArray Moved(QPoint at) {
    return "moved " + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y());
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
}  // namespace

void XvfbSession::Disconnect::operator()(xcb_connection_t* connection) const {
    xcb_disconnect(connection);
}

XvfbSession::XvfbSession() {
    for (int attempt = 0; attempt < kStartAttempts && display_.isEmpty(); ++attempt) {
        StartServer();
    }
}

void XvfbSession::StartServer() {
    // -displayfd lets the server pick a free display and tell us its number.
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-wr")});
    xvfb_.start();
    if (!xvfb_.waitForStarted(kStartTimeoutMs)) {
        return;
    }
    QByteArray number;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!number.contains('\n') && !deadline.hasExpired()) {
        xvfb_.waitForReadyRead(100);
        number += xvfb_.readAllStandardOutput();
    }
    const QString display = ':' + QString::fromLatin1(number.trimmed());
    // A connection of the session's own for its whole life: the server is known to take
    // clients before the test begins, and never resets between the test's short-lived tools.
    keeper_.reset(number.contains('\n') ? xcb_connect(display.toLatin1().constData(), nullptr)
                                        : nullptr);
    if (keeper_ && !xcb_connection_has_error(keeper_.get())) {
        display_ = display;
        return;
    }
    std::fprintf(stderr, "Xvfb on %s took no client: %s\n", qPrintable(display),
                 qPrintable(ServerState()));
    keeper_.reset();
    StopServer(xvfb_);
}

QString XvfbSession::ServerState() {
    return ProcessState(xvfb_) + QStringLiteral(", saying: ") +
           QString::fromLocal8Bit(xvfb_.readAllStandardError().right(2000));
}

XvfbSession::~XvfbSession() {
    if (program_) {
        program_->kill();
        program_->waitForFinished(5000);
    }
    keeper_.reset();
    StopServer(xvfb_);
}

QProcessEnvironment XvfbSession::DisplayEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QString XvfbSession::StartProgram(const QString& home, const QStringList& arguments) {
    program_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = DisplayEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    program_->setProcessEnvironment(environment);
    program_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The benchmarks run the optimized build under the same tests.
    program_->start(qEnvironmentVariable("VISTREL_E2E_PROGRAM", QStringLiteral(VISTREL_EXECUTABLE)),
                    arguments);
    if (!program_->waitForStarted(kStartTimeoutMs)) {
        return {};
    }
    const QString window = WaitForWindow(QStringLiteral("^Vistrel$"), kStartTimeoutMs);
    if (window.isEmpty()) {
        std::fprintf(stderr, "No window on %s: the program is %s; Xvfb is %s\n",
                     qPrintable(display_), qPrintable(ProcessState(*program_)),
                     qPrintable(ServerState()));
    }
    return window;
}

std::unique_ptr<QProcess> XvfbSession::Start(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(DisplayEnvironment());
    process->start(program, arguments);
    process->waitForStarted(kStartTimeoutMs);
    return process;
}

QStringList XvfbSession::VisibleWindows(const QString& namePattern) {
    const QByteArray ids =
        Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), namePattern});
    return QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts);
}

QString XvfbSession::WaitForWindow(const QString& namePattern, int timeoutMs,
                                   const QString& besides) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        for (const QString& id : VisibleWindows(namePattern)) {
            if (id != besides) {
                return id;
            }
        }
        QThread::msleep(100);
    }
    return {};
}

void XvfbSession::RequestClose(const QString& windowId) {
    // Xvfb runs no window manager, so the test sends the message its close box would.
    xcb_connection_t* connection = xcb_connect(display_.toLatin1().constData(), nullptr);
    if (!xcb_connection_has_error(connection)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = windowId.toUInt();
        message.type = Atom(connection, "WM_PROTOCOLS");
        message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Waits until the server has taken the message: sent without a round trip just before
        // the connection closed, it never arrived.
        std::free(xcb_request_check(
            connection,
            xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&message))));
    }
    xcb_disconnect(connection);
}

bool XvfbSession::EndServerUnderProgram(ServerEnd how, int timeoutMs) {
    keeper_.reset();
    if (how == ServerEnd::Killed) {
        xvfb_.kill();
    }
    StopServer(xvfb_);
    return program_ && program_->waitForFinished(timeoutMs) &&
           program_->exitStatus() == QProcess::NormalExit;
}

void XvfbSession::KillProgram() {
    if (program_) {
        program_->kill();
        program_->waitForFinished(5000);
    }
}

qint64 XvfbSession::ProgramPeakMemory() const {
    if (!program_ || program_->state() != QProcess::Running) {
        return -1;
    }
    // Not the program's file reader: /proc files show a size of 0 and are read to their end.
    QFile status(QStringLiteral("/proc/%1/status").arg(program_->processId()));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // "VmHWM:   123456 kB"
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
        }
    }
    return -1;
}

void XvfbSession::MoveTo(QPoint at) {
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void XvfbSession::PressAndMove(QPoint from, QPoint to, const QString& heldKey) {
    MoveTo(from);
    if (!heldKey.isEmpty()) {
        Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), heldKey});
    }
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        QThread::msleep(100);
        MoveTo(from + (to - from) * step / kSteps);
    }
}

void XvfbSession::Release(const QString& heldKey) {
    Run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    if (!heldKey.isEmpty()) {
        Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), heldKey});
    }
}

void XvfbSession::Drag(QPoint from, QPoint to, const QString& heldKey,
                       const std::function<void()>& beforeRelease) {
    PressAndMove(from, to, heldKey);
    QThread::msleep(200);
    if (beforeRelease) {
        beforeRelease();
    }
    Release(heldKey);
}

void XvfbSession::DragFrom(QProcess& source, QPoint from, QPoint to) {
    source.readAllStandardOutput();
    PressAndMove(from, to, {});
    // The arrival at `to` may have come while a position was unanswered, and not have been sent;
    // either way one answer follows it, after which nothing is unanswered and the next move is
    // sent: a move a pixel aside, released once it is answered.
    const QPoint aside = to + QPoint(0, 1);
    const QDeadlineTimer deadline(60000);
    if (SaysInTime(source, Moved(to), deadline) && SaysInTime(source, "answered", deadline)) {
        MoveTo(aside);
        SaysInTime(source, Moved(aside), deadline);
        SaysInTime(source, "answered", deadline);
    }
    Release({});
}

bool XvfbSession::SaveAs(const QString& path) {
    // Generous: Qt's file dialog takes seconds to build on a busy machine.
    const QString dialog = WaitForWindow(QStringLiteral("^Save As$"), 60000);
    if (dialog.isEmpty()) {
        return false;
    }
    // Once the server has given the dialog the keyboard, keys come after its focus event: Qt
    // hands them to the dialog's focus widget, the name field, which it focused before showing.
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    return true;
}

bool XvfbSession::ProgramEndsCleanly(int timeoutMs) {
    return program_ && program_->waitForFinished(timeoutMs) &&
           program_->exitStatus() == QProcess::NormalExit && program_->exitCode() == 0;
}

xcb_window_t XvfbSession::ClipboardOwner() {
    const TReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(
            keeper_.get(), xcb_get_selection_owner(keeper_.get(), Atom(keeper_.get(), "CLIPBOARD")),
            nullptr),
        &std::free);
    return reply ? reply->owner : xcb_window_t(XCB_NONE);
}

void XvfbSession::EmptyClipboard() {
    xcb_set_selection_owner(keeper_.get(), XCB_NONE, Atom(keeper_.get(), "CLIPBOARD"),
                            XCB_CURRENT_TIME);
    // The owner's question is answered after the request before it: once here, the server has
    // emptied the clipboard.
    ClipboardOwner();
}

std::unique_ptr<QProcess> XvfbSession::OfferImage(const QString& pngPath) {
    // The last owner loses the clipboard, and xclip ends when it does: no earlier offer, not
    // even one whose process the test could no longer reach, answers in the new one's place.
    // The clipboard has no owner until the new offer holds it.
    EmptyClipboard();
    // -quiet keeps xclip in the foreground: without it, xclip forks, and the process the test
    // holds (and kills) is not the one that serves the picture.
    std::unique_ptr<QProcess> owner =
        Start(QStringLiteral("xclip"),
              {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
               QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i"), pngPath});
    if (!WaitFor([this] { return ClipboardOwner() != XCB_NONE; }, kOfferTimeoutMs)) {
        std::fprintf(stderr, "xclip did not take the clipboard with %s: it is %s\n",
                     qPrintable(pngPath), qPrintable(ProcessState(*owner)));
        owner->kill();
        owner->waitForFinished(5000);
        return nullptr;
    }
    return owner;
}

QByteArray XvfbSession::Run(const QString& program, const QStringList& arguments, int timeoutMs) {
    return RunTool(DisplayEnvironment(), program, arguments, timeoutMs);
}

QImage XvfbSession::Screenshot() {
    const QByteArray png =
        Run(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage XvfbSession::ScreenWhere(const std::function<bool(const QImage&)>& shows, int timeoutMs) {
    QImage shot;
    WaitFor(
        [&] {
            shot = Screenshot();
            return shows(shot);
        },
        timeoutMs);
    return shot;
}

QPoint XvfbSession::WindowPosition(const QString& windowId) {
    const QByteArray shell = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                             QStringLiteral("--shell"), windowId});
    QPoint position;
    for (const QByteArray& line : shell.split('\n')) {
        if (line.startsWith("X=")) {
            position.setX(line.mid(2).toInt());
        } else if (line.startsWith("Y=")) {
            position.setY(line.mid(2).toInt());
        }
    }
    return position;
}

void WriteSettingsWithoutRollover(const QString& home) {
    const QString documents = home + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    WriteWholeFile(documents + QStringLiteral("/Vistrel.ini"), "[Options]\r\ncbRollOver=0\r\n");
}
