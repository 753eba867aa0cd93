#include "Polling.h"

#include <QDeadlineTimer>
#include <QThread>

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    return done();
}
