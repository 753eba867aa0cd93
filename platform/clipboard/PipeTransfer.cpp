#include "platform/clipboard/PipeTransfer.h"

#include <poll.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <algorithm>
#include <cerrno>

#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"

namespace {

constexpr qint64 kPieceBytes = 1024 * 1024;

// Whether `fd` has something to read (or its end) before the deadline; raises the cancel error.
bool WaitReadable(int fd, const QDeadlineTimer& deadline, const TCancelSignal* cancel) {
    for (;;) {
        if (cancel && cancel->Raised()) {
            throw EPlatformError(TransferMessages::Cancelled());
        }
        if (deadline.hasExpired()) {
            return false;
        }
        pollfd descriptors[2] = {{fd, POLLIN, 0}, {cancel ? cancel->Descriptor() : -1, POLLIN, 0}};
        const int ready = poll(descriptors, 2, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno != EINTR) {
            throw EPlatformError(TransferMessages::Refused());
        }
        if (descriptors[0].revents != 0 && !(cancel && cancel->Raised())) {
            return true;
        }
    }
}

}  // namespace

QByteArray ReadPipe(int fd, const TTransferLimits& limits, const TCancelSignal* cancel) {
    QByteArray data;
    for (;;) {
        const int limitMs = data.isEmpty() ? limits.firstAnswerMs : limits.betweenPiecesMs;
        if (!WaitReadable(fd, QDeadlineTimer(limitMs), cancel)) {
            throw EPlatformError(data.isEmpty() ? TransferMessages::NoAnswer(limitMs)
                                                : TransferMessages::Stalled(limitMs));
        }
        const qint64 room = limits.maxBytes - data.size();
        const qsizetype at = data.size();
        // One byte past the room tells a picture too large from one that fills it exactly.
        data.resize(at + std::min(kPieceBytes, room + 1));
        const ssize_t got = read(fd, data.data() + at, data.size() - at);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            data.resize(at);
            continue;
        }
        if (got < 0) {
            throw EPlatformError(TransferMessages::Refused());
        }
        data.resize(at + got);
        if (got == 0) {
            return data;
        }
        if (data.size() > limits.maxBytes) {
            throw EPlatformError(TransferMessages::TooLarge(limits.maxBytes));
        }
    }
}
