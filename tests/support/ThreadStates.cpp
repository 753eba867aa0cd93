#include "support/ThreadStates.h"

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <thread>

namespace {

// The state letter of /proc/self/task/ID/stat, which follows the command name in parentheses
// (a name that may hold parentheses itself); 0 when the thread has ended.
char State(pid_t thread) {
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && nameEnd + 2 < line.size() ? line[nameEnd + 2] : char(0);
}

}  // namespace

pid_t ThisThreadId() {
    return gettid();
}

bool WaitUntilBlocked(pid_t thread, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const char state = State(thread);
        if (state == 'S') {
            return true;
        }
        if (state == 0 || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
