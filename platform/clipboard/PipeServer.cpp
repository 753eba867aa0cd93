#include "platform/clipboard/PipeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/FileDescriptor.h"
#include "platform/clipboard/ClipboardLog.h"
#include "platform/clipboard/CopyEncoding.h"
#include "platform/clipboard/TransferLimits.h"

namespace {

// The most made ahead for a reader: a pipe takes 64 KiB at a time, and a piece this size keeps
// the stream's work in few calls without holding much per reader.
constexpr qsizetype kPieceBytes = 1024 * 1024;
// As the program ends, transfers under way are served until they finish or wait this long.
constexpr int kEndingWaitMs = 10000;

struct Transfer {
    TFileDescriptor pipe;
    std::unique_ptr<CopyStream> stream;
    std::vector<char> piece;
    std::size_t pieceWritten = 0;
};

// A reader that has gone would end the program with SIGPIPE at the next write: this thread
// takes EPIPE instead.
void IgnoreBrokenPipesOnThisThread() {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
}

// Writes what the pipe takes now; whether the transfer goes on.
bool WriteSome(Transfer& transfer) {
    if (transfer.pieceWritten == transfer.piece.size()) {
        if (transfer.stream->Remaining() == 0) {
            return false;
        }
        transfer.piece.resize(std::min(kPieceBytes, transfer.stream->Remaining()));
        transfer.stream->Read(transfer.piece.data(), qsizetype(transfer.piece.size()));
        transfer.pieceWritten = 0;
    }
    const ssize_t written =
        write(transfer.pipe.Get(), transfer.piece.data() + transfer.pieceWritten,
              transfer.piece.size() - transfer.pieceWritten);
    if (written < 0) {
        return errno == EAGAIN || errno == EINTR;
    }
    transfer.pieceWritten += std::size_t(written);
    return transfer.pieceWritten < transfer.piece.size() || transfer.stream->Remaining() > 0;
}

}  // namespace

struct PipeServer::Writer {
    Writer() : wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake.Get(), &one, sizeof one);
    }

    void Run() {
        IgnoreBrokenPipesOnThisThread();
        std::vector<std::unique_ptr<Transfer>> transfers;
        std::deque<std::unique_ptr<Transfer>> waiting;
        for (;;) {
            const bool ending = TakeNew(waiting);
            while (transfers.size() < kMostCopyReaders && !waiting.empty()) {
                transfers.push_back(std::move(waiting.front()));
                waiting.pop_front();
            }
            if (ending && transfers.empty()) {
                return;
            }
            // Waiting pipes are watched for nothing but their reader giving up (an error or
            // hang-up poll always reports), so a reader gone meanwhile frees its place.
            std::vector<pollfd> descriptors{{wake.Get(), POLLIN, 0}};
            for (const auto& transfer : transfers) {
                descriptors.push_back({transfer->pipe.Get(), POLLOUT, 0});
            }
            for (const auto& transfer : waiting) {
                descriptors.push_back({transfer->pipe.Get(), 0, 0});
            }
            const int ready =
                poll(descriptors.data(), descriptors.size(), ending ? kEndingWaitMs : -1);
            if (ready == 0) {
                return;
            }
            if (ready < 0) {
                continue;
            }
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wake.Get(), &count, sizeof count);
            const std::size_t firstWaiting = transfers.size() + 1;
            // From the back, so the indices of those not yet looked at stay in step.
            for (std::size_t i = waiting.size(); i-- > 0;) {
                if (descriptors[firstWaiting + i].revents != 0) {
                    waiting.erase(waiting.begin() + std::ptrdiff_t(i));
                }
            }
            for (std::size_t i = transfers.size(); i-- > 0;) {
                if (descriptors[i + 1].revents != 0 && !GoesOn(*transfers[i])) {
                    transfers.erase(transfers.begin() + std::ptrdiff_t(i));
                }
            }
        }
    }

    static bool GoesOn(Transfer& transfer) {
        try {
            return WriteSome(transfer);
        } catch (const EPlatformError&) {
            // The memory for a row could not be had: the reader gets a short copy, which it
            // refuses, and the program goes on.
            return false;
        }
    }

    // Moves the transfers handed over to the end of `waiting`; whether the program is ending.
    bool TakeNew(std::deque<std::unique_ptr<Transfer>>& waiting) {
        const std::lock_guard lock(mutex);
        for (auto& transfer : handedOver) {
            if (waiting.size() < kMostWaitingCopyReaders) {
                waiting.push_back(std::move(transfer));
            } else {
                WarnCopyReadersRefused(kMostCopyReaders, kMostWaitingCopyReaders);
            }
        }
        handedOver.clear();
        return ending;
    }

    TFileDescriptor wake;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> handedOver;
    bool ending = false;
    std::thread thread;
};

PipeServer::PipeServer() : writer_(std::make_unique<Writer>()) {
    writer_->thread = std::thread([writer = writer_.get()] { writer->Run(); });
}

PipeServer::~PipeServer() {
    {
        const std::lock_guard lock(writer_->mutex);
        writer_->ending = true;
    }
    writer_->Wake();
    writer_->thread.join();
}

void PipeServer::Serve(int fd, std::unique_ptr<CopyStream> stream) {
    std::unique_ptr<Transfer> transfer(new Transfer{TFileDescriptor(fd), std::move(stream), {}, 0});
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    {
        const std::lock_guard lock(writer_->mutex);
        writer_->handedOver.push_back(std::move(transfer));
    }
    writer_->Wake();
}
