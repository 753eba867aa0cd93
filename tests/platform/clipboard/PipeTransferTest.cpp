#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"
#include "platform/clipboard/PipeTransfer.h"

namespace {

// Short limits, so giving up takes a moment.
constexpr TTransferLimits kLimits{400, 400, 1000};

struct Piece {
    int delayMs;
    QByteArray bytes;
};

// A program writing into the pipe in the given pieces, then closing it, on a thread of its own;
// `hold` keeps the pipe open after the pieces until the reader is done, as a hung program does.
class Writer {
  public:
    Writer(std::vector<Piece> pieces, bool hold) {
        if (pipe(ends_) != 0) {
            ADD_FAILURE() << "no pipe";
        }
        thread_ = std::thread([this, pieces = std::move(pieces), hold] {
            for (const Piece& piece : pieces) {
                std::this_thread::sleep_for(std::chrono::milliseconds(piece.delayMs));
                if (write(ends_[1], piece.bytes.constData(), piece.bytes.size()) < 0) {
                    break;
                }
            }
            if (!hold) {
                close(ends_[1]);
                ends_[1] = -1;
            }
        });
    }
    ~Writer() {
        thread_.join();
        close(ends_[0]);
        if (ends_[1] >= 0) {
            close(ends_[1]);
        }
    }
    int ReadEnd() const { return ends_[0]; }

  private:
    int ends_[2] = {-1, -1};
    std::thread thread_;
};

QString ReadError(const Writer& writer, const TCancelSignal* cancel = nullptr) {
    try {
        ReadPipe(writer.ReadEnd(), kLimits, cancel);
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return {};
}

}  // namespace

TEST(PipeTransfer, WaitsWithinTheLimitsAndTakesEveryPieceInOrder) {
    const Writer writer({{300, "first "}, {300, "second "}, {300, QByteArray(987, 'x')}}, false);
    EXPECT_EQ(ReadPipe(writer.ReadEnd(), kLimits, nullptr),
              QByteArray("first second ") + QByteArray(987, 'x'));
}

TEST(PipeTransfer, GivesUpInPlainWordsAtTheLimits) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        bool hold;
        QString message;
    };
    const Case cases[] = {
        {"a program that never writes",
         {},
         true,
         QStringLiteral("The program offering the image did not deliver it within 0.4 s")},
        {"pieces further apart than the limit",
         {{0, "begun"}, {900, "late"}},
         false,
         QStringLiteral(
             "The program offering the image stopped sending it: nothing came for 0.4 s")},
        {"a program that stops writing but keeps the pipe",
         {{0, "begun"}},
         true,
         QStringLiteral(
             "The program offering the image stopped sending it: nothing came for 0.4 s")},
        {"more data than the limit",
         {{0, QByteArray(600, 'x')}, {0, QByteArray(401, 'x')}},
         false,
         QStringLiteral("The clipboard's image is too large to paste (over 0 MB)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Writer writer(c.pieces, c.hold);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ReadError(writer), c.message);
        EXPECT_LT(clock.elapsed(), 1200);
    }
}

TEST(PipeTransfer, DataThatFillsTheLimitExactlyIsTaken) {
    const Writer writer({{0, QByteArray(1000, 'x')}}, false);
    EXPECT_EQ(ReadPipe(writer.ReadEnd(), kLimits, nullptr).size(), 1000);
}

TEST(PipeTransfer, CancelEndsTheWaitAtOnce) {
    const Writer writer({}, true);
    TCancelSignal cancel;
    std::thread escape([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel.Raise();
    });
    EXPECT_EQ(ReadError(writer, &cancel), QStringLiteral("The paste was cancelled"));
    escape.join();
}
