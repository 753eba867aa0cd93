/*
 * Reads a pipe to its end in a loop of waiting, reading and keeping. ReadPipe has WaitReadable
 * poll the pipe together with the cancel signal, then reads straight into the room a
 * TTransferBuffer gives out. Each pass starts a new deadline, so the limits bound silence and not
 * the whole transfer.
 */
#include "platform/clipboard/PipeTransfer.h"

#include <poll.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <cerrno>
#include <span>

#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"
#include "platform/clipboard/TransferBuffer.h"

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
        // Without a cancel signal the second descriptor is -1, which poll skips.
        pollfd descriptors[2] = {{fd, POLLIN, 0}, {cancel ? cancel->Descriptor() : -1, POLLIN, 0}};
        const int ready = poll(descriptors, 2, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno != EINTR) {
            throw EPlatformError(TransferMessages::Refused());
        }
        // Any event counts, a hang-up too, so that read() gets to report the end. Cancelling wins
        // over data: the next pass throws.
        if (descriptors[0].revents != 0 && !(cancel && cancel->Raised())) {
            return true;
        }
    }
}

}  // namespace

QByteArray ReadPipe(int fd, const TTransferLimits& limits, const TCancelSignal* cancel) {
    TTransferBuffer data(limits.maxBytes);
    for (;;) {
        const int limitMs = data.Size() == 0 ? limits.firstAnswerMs : limits.betweenPiecesMs;
        if (!WaitReadable(fd, QDeadlineTimer(limitMs), cancel)) {
            throw EPlatformError(data.Size() == 0 ? TransferMessages::NoAnswer(limitMs)
                                                  : TransferMessages::Stalled(limitMs));
        }
        // Never empty, as Keep() has held the size within the ceiling: a read of 0 means the end
        // of the pipe.
        const std::span<char> room = data.Room(kPieceBytes);
        const ssize_t got = read(fd, room.data(), room.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got < 0) {
            throw EPlatformError(TransferMessages::Refused());
        }
        if (got == 0) {
            return data.Take();
        }
        data.Keep(got);
    }
}
