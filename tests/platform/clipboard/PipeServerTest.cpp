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
QByteArray Bytes(quint32 seed) {
    QByteArray bytes(4 * 1024 * 1024, Qt::Uninitialized);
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
