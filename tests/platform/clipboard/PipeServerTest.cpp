#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/base/FileDescriptor.h"
#include "platform/clipboard/CopyEncoding.h"
#include "platform/clipboard/PipeServer.h"
#include "support/ThreadStates.h"

namespace {

// Many times what a pipe holds, so a reader that stops holds its writer up.
QByteArray Bytes(quint32 seed, qsizetype size = 4 * 1024 * 1024) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

struct Pipe {
    Pipe() {
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        reading = std::make_unique<TFileDescriptor>(ends[0]);
        writing = ends[1];
    }
    std::unique_ptr<TFileDescriptor> reading;
    int writing;
};

// Reads up to `most` bytes, or to the end; what came before the pipe was silent for 10 s.
QByteArray Read(int fd, qsizetype most = std::numeric_limits<qsizetype>::max()) {
    QByteArray read;
    char buffer[65536];
    pollfd descriptor{fd, POLLIN, 0};
    while (read.size() < most && poll(&descriptor, 1, 10000) > 0) {
        const ssize_t got =
            ::read(fd, buffer, std::min<qsizetype>(sizeof buffer, most - read.size()));
        if (got <= 0) {
            break;
        }
        read.append(buffer, got);
    }
    return read;
}

// Reads the pipes to their ends at once, as readers that ask together do; what each got before
// all were silent for 10 s.
std::vector<QByteArray> ReadTogether(const std::vector<int>& fds) {
    std::vector<QByteArray> read(fds.size());
    std::vector<pollfd> open;
    for (const int fd : fds) {
        open.push_back({fd, POLLIN, 0});
    }
    char buffer[65536];
    while (std::any_of(open.begin(), open.end(), [](const pollfd& p) { return p.fd >= 0; }) &&
           poll(open.data(), open.size(), 10000) > 0) {
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (open[i].fd < 0 || open[i].revents == 0) {
                continue;
            }
            const ssize_t got = ::read(open[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                open[i].fd = -1;
            } else {
                read[i].append(buffer, got);
            }
        }
    }
    return read;
}

// Lets a test hold the server's thread inside a stream.
struct Gate {
    std::promise<void> asked;
    std::promise<void> go;
};

// The given bytes, made only once the gate opens: the server's thread waits inside the stream
// meanwhile, holding none of the server's own locks.
class HeldStream : public CopyStream {
  public:
    HeldStream(QByteArray bytes, Gate& gate)
        : CopyStream(bytes.size()), bytes_(std::move(bytes)), gate_(gate) {}

  protected:
    void MakePart(std::vector<char>& part) override {
        gate_.asked.set_value();
        gate_.go.get_future().wait();
        part.assign(bytes_.begin(), bytes_.end());
    }

  private:
    QByteArray bytes_;
    Gate& gate_;
};

}  // namespace

TEST(PipeServer, AReaderThatStopsHoldsUpNoOtherAndGetsTheWholeWhenItReadsOn) {
    PipeServer server;
    const QByteArray first = Bytes(1);
    const QByteArray second = Bytes(2);
    Pipe stopping;
    Pipe next;
    server.Serve(stopping.writing, MakeBytesStream(first));
    const QByteArray begun = Read(stopping.reading->Get(), 1);
    server.Serve(next.writing, MakeBytesStream(second));
    EXPECT_TRUE(Read(next.reading->Get()) == second);
    EXPECT_TRUE(begun + Read(stopping.reading->Get()) == first);
}

// Readers beyond those served at once were closed with nothing written: they got an empty copy.
TEST(PipeServer, ReadersBeyondThoseServedAtOnceWaitForAPlaceAndEachGetsTheWhole) {
    constexpr int kReaders = 40;
    PipeServer server;
    std::vector<Pipe> pipes(kReaders);
    std::vector<QByteArray> copies;
    for (int i = 0; i < kReaders; ++i) {
        copies.push_back(Bytes(100 + i, 256 * 1024));
        server.Serve(pipes[i].writing, MakeBytesStream(copies[i]));
    }
    // The first eight read a little and stop, holding their places; four go half-way and the
    // last four go before they are served.
    std::vector<QByteArray> begun;
    for (int i = 0; i < 8; ++i) {
        begun.push_back(Read(pipes[i].reading->Get(), 1));
    }
    for (int i = 8; i < 12; ++i) {
        EXPECT_EQ(Read(pipes[i].reading->Get(), 1000).size(), 1000);
        pipes[i].reading.reset();
    }
    for (int i = kReaders - 4; i < kReaders; ++i) {
        pipes[i].reading.reset();
    }
    std::vector<int> reading;
    for (int i = 12; i < kReaders - 4; ++i) {
        reading.push_back(pipes[i].reading->Get());
    }
    const std::vector<QByteArray> read = ReadTogether(reading);
    for (int i = 12; i < kReaders - 4; ++i) {
        EXPECT_TRUE(read[i - 12] == copies[i]) << "reader " << i << " got " << read[i - 12].size();
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(begun[i] + Read(pipes[i].reading->Get()) == copies[i]) << "reader " << i;
    }
}

// Writing to a pipe whose reader has gone raises SIGPIPE, which ends a program by default.
TEST(PipeServer, AReaderThatGoesHalfWayHarmsNeitherTheProgramNorTheNextReader) {
    PipeServer server;
    Pipe going;
    server.Serve(going.writing, MakeBytesStream(Bytes(3)));
    EXPECT_EQ(Read(going.reading->Get(), 1000).size(), 1000);
    going.reading.reset();
    Pipe next;
    const QByteArray bytes = Bytes(4);
    server.Serve(next.writing, MakeBytesStream(bytes));
    EXPECT_TRUE(Read(next.reading->Get()) == bytes);
}

TEST(PipeServer, ATransferUnderWayAsTheProgramEndsIsFinished) {
    Pipe pipe;
    const QByteArray bytes = Bytes(5);
    Gate gate;
    QByteArray read;
    std::thread reader;
    {
        PipeServer server;
        server.Serve(pipe.writing, std::make_unique<HeldStream>(bytes, gate));
        gate.asked.get_future().wait();
        reader = std::thread([&, ending = ThisThreadId()] {
            // The server's end blocks only where it waits for its thread, which the stream holds
            // until then: the transfer is under way as the program ends, however busy the
            // machine.
            EXPECT_TRUE(WaitUntilBlocked(ending, std::chrono::seconds(30)))
                << "the server's end never waited for the transfer";
            gate.go.set_value();
            read = Read(pipe.reading->Get());
        });
    }
    reader.join();
    EXPECT_TRUE(read == bytes);
}
