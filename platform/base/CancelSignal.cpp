/*
 * Builds the cancel signal from an atomic flag and an eventfd counter.
 */
#include "platform/base/CancelSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

TCancelSignal::TCancelSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TCancelSignal::~TCancelSignal() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

void TCancelSignal::Raise() {
    // Set before the write, so a thread the descriptor wakes already finds Raised() true.
    raised_ = true;
    if (fd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
    }
}
