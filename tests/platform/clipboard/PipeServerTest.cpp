#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

#include "platform/base/FileDescriptor.h"
#include "platform/clipboard/CopyEncoding.h"
#include "platform/clipboard/PipeServer.h"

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
    QByteArray read;
    std::thread reader;
    {
        PipeServer server;
        server.Serve(pipe.writing, MakeBytesStream(bytes));
        reader = std::thread([&] {
            // Begins only once the server is ending.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            read = Read(pipe.reading->Get());
        });
    }
    reader.join();
    EXPECT_TRUE(read == bytes);
}
