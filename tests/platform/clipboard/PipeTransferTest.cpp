#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <QElapsedTimer>
#include <chrono>
#include <future>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"
#include "platform/clipboard/PipeTransfer.h"
#include "support/PeakMemory.h"
#include "support/Sanitizers.h"
#include "support/ThreadStates.h"

namespace {

// Short limits, so giving up takes a moment.
constexpr TTransferLimits kLimits{400, 400, 1000};

struct Piece {
    int delayMs;
    QByteArray bytes;
};

// What a writer does after its pieces: closes the pipe; keeps it open until the reader is done,
// as a hung program does; or writes megabyte pieces until the reader closes its end.
enum class After { Close, Hold, WriteForEver };

// A program writing into the pipe in the given pieces, on a thread of its own.
class Writer {
  public:
    Writer(std::vector<Piece> pieces, After after) {
        if (pipe(ends_) != 0) {
            ADD_FAILURE() << "no pipe";
        }
        thread_ = std::thread([this, pieces = std::move(pieces), after] {
            // A write after the reader closed its end fails rather than ending the tests.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            if (after == After::WriteForEver) {
                WriteUntilTheReaderCloses();
            }
            for (const Piece& piece : pieces) {
                std::this_thread::sleep_for(std::chrono::milliseconds(piece.delayMs));
                if (write(ends_[1], piece.bytes.constData(), piece.bytes.size()) < 0) {
                    break;
                }
            }
            if (after == After::Close) {
                close(ends_[1]);
                ends_[1] = -1;
            }
        });
    }
    ~Writer() {
        close(ends_[0]);
        thread_.join();
        if (ends_[1] >= 0) {
            close(ends_[1]);
        }
    }
    int ReadEnd() const { return ends_[0]; }

  private:
    void WriteUntilTheReaderCloses() const {
        const QByteArray piece(1024 * 1024, 'x');
        while (write(ends_[1], piece.constData(), piece.size()) > 0) {
        }
    }

    int ends_[2] = {-1, -1};
    std::thread thread_;
};

QString ReadError(const Writer& writer, const TTransferLimits& limits = kLimits,
                  const TCancelSignal* cancel = nullptr) {
    try {
        ReadPipe(writer.ReadEnd(), limits, cancel);
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return {};
}

}  // namespace

TEST(PipeTransfer, WaitsWithinTheLimitsAndTakesEveryPieceInOrder) {
    // Each piece comes well within the limit, a busy machine's delays too; all of them together
    // take longer than it: the limit is for each wait, not for the whole.
    const Writer writer(
        {{300, "first "}, {300, "second "}, {300, "third "}, {300, QByteArray(981, 'x')}},
        After::Close);
    EXPECT_EQ(ReadPipe(writer.ReadEnd(), TTransferLimits{800, 800, 1000}, nullptr),
              QByteArray("first second third ") + QByteArray(981, 'x'));
}

TEST(PipeTransfer, GivesUpInPlainWordsAtTheLimits) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        After after;
        QString message;
    };
    const Case cases[] = {
        {"a program that never writes",
         {},
         After::Hold,
         QStringLiteral("The program offering the image did not deliver it within 0.4 s")},
        {"pieces further apart than the limit",
         {{0, "begun"}, {900, "late"}},
         After::Close,
         QStringLiteral(
             "The program offering the image stopped sending it: nothing came for 0.4 s")},
        {"a program that stops writing but keeps the pipe",
         {{0, "begun"}},
         After::Hold,
         QStringLiteral(
             "The program offering the image stopped sending it: nothing came for 0.4 s")},
        {"more data than the limit",
         {{0, QByteArray(600, 'x')}, {0, QByteArray(401, 'x')}},
         After::Close,
         QStringLiteral("The clipboard's image is too large to paste (over 1000 bytes)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Writer writer(c.pieces, c.after);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ReadError(writer), c.message);
        EXPECT_LT(clock.elapsed(), 1200);
    }
}

TEST(PipeTransfer, DataThatFillsTheLimitExactlyIsTaken) {
    const Writer writer({{0, QByteArray(1000, 'x')}}, After::Close);
    EXPECT_EQ(ReadPipe(writer.ReadEnd(), kLimits, nullptr).size(), 1000);
}

TEST(PipeTransfer, APipeThatNeverEndsIsRefusedAtTheCeilingHoldingItsDataOnce) {
    const qint64 ceiling = 256 * 1024 * 1024;
    const Writer writer({}, After::WriteForEver);
    ASSERT_TRUE(ResetPeakMemory()) << "the kernel cannot reset the peak memory";
    const qint64 before = ProcessMemory("VmRSS");
    try {
        ReadPipe(writer.ReadEnd(), TTransferLimits{1000, 1000, ceiling}, nullptr);
        ADD_FAILURE() << "an endless pipe was taken";
    } catch (const EPlatformError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("The clipboard's image is too large to paste (over 256 MB)"));
    }
    const qint64 peak = ProcessMemory("VmHWM") - before;
    std::cout << "peak while refusing: " << peak / (1024 * 1024) << " MiB\n";
    // AddressSanitizer keeps freed blocks and copies on every reallocation.
    if (!kAddressSanitizer) {
        EXPECT_LE(peak, ceiling * 12 / 10);
    }
}

TEST(PipeTransfer, CancelEndsTheWaitAtOnce) {
    const Writer writer({}, After::Hold);
    TCancelSignal cancel;
    std::promise<pid_t> reading;
    // Limits no wait here comes near: only the cancel ends it.
    std::future<QString> message = std::async(std::launch::async, [&] {
        reading.set_value(ThisThreadId());
        return ReadError(writer, TTransferLimits{60000, 60000, 1000}, &cancel);
    });
    // The reader blocks nowhere but in its wait for the pipe: raised then, the cancel has to
    // wake it.
    EXPECT_TRUE(WaitUntilBlocked(reading.get_future().get(), std::chrono::seconds(30)))
        << "the reader never waited";
    cancel.Raise();
    ASSERT_EQ(message.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the cancel did not end the wait";
    EXPECT_EQ(message.get(), QStringLiteral("The paste was cancelled"));
}
