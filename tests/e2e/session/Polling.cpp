#include "Polling.h"

#include <QDeadlineTimer>
#include <QThread>

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Asked once more only while it has not held: a check that keeps what it saw (a
    // screenshot, a line read) keeps what made it hold, not a later look.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}
