/*
 * Turns SIGTERM and SIGHUP into a callback on the message loop: the handler writes to a pipe, and
 * a notifier on its read end drains it and runs the callback. The pipe is shared by the whole
 * file, not held per object.
 */
#include "platform/desktop/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// A signal handler may do next to nothing: it writes a byte the message loop reads.
int signalPipe[2] = {-1, -1};

void OnSignal(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void Handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

TEndSignals::TEndSignals(std::function<void()> end, std::chrono::seconds bound) {
    // Non-blocking, so a full pipe cannot stall the handler and the drain loop stops once the pipe
    // is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [end = std::move(end), bound] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        ::alarm(static_cast<unsigned>(bound.count()));
        // The alarm is already running: unless SIGALRM is handled, it ends the program when this
        // overruns.
        end();
    });
    // Installed last, once the pipe and its reader exist.
    Handle(OnSignal);
}

TEndSignals::~TEndSignals() {
    if (!notifier_) {
        return;
    }
    // Restored before the pipe closes, so the handler is not left writing to a closed descriptor.
    Handle(SIG_DFL);
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
