/*
 * Checks how the selection reader copes with owners that are slow, silent, endless or dying. Each
 * test starts one or more owner processes, whose arguments set their behaviour, and reads from
 * them inside the test process, so the times and memory measured are the reader's. A successful
 * read is compared with Pattern, which computes the expected bytes afresh; a failed one goes
 * through ReadError, which turns the exception into its message. The tests share one X server, and
 * a new owner takes the clipboard from the one before.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <future>
#include <iostream>

#include "ClipOwners.h"
#include "XvfbSession.h"
#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"
#include "platform/clipboard/XSelection.h"
#include "support/PeakMemory.h"
#include "support/Sanitizers.h"

namespace {

// Short limits, so the tests of giving up take a moment, not a minute.
constexpr TTransferLimits kLimits{1000, 1000, 64 * 1024 * 1024};

// The bytes the test owner makes for --bytes N.
QByteArray Pattern(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 at = 0; at < size; ++at) {
        // The product alone repeats every 256 bytes, so swapped pieces could pass unnoticed; the
        // division moves the pattern on by one every 4093 bytes. Byte 4093 is 28651 + 1 = 28652,
        // stored as 236, where the product alone would give 235.
        bytes[at] = static_cast<char>(at * 7 + at / 4093);
    }
    return bytes;
}

class XSelection : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session = new XvfbSession; }
    static void TearDownTestSuite() { delete session; }
    void SetUp() override { ASSERT_TRUE(session->Started()) << "Xvfb did not start"; }

    static TStartedProcess Own(const QStringList& arguments) {
        return StartClipOwner(*session, arguments);
    }
    static XSelectionReader Reader(const TCancelSignal* cancel = nullptr) {
        return XSelectionReader(session->Display().toLatin1(), cancel);
    }
    // The message of the error the read raised, or "" when it delivered.
    static QString ReadError(const TTransferLimits& limits, const TCancelSignal* cancel = nullptr) {
        // Other exceptions pass through and fail the test. The data of a read that succeeds is
        // dropped.
        try {
            Reader(cancel).Read(QStringLiteral("image/png"), limits);
        } catch (const EPlatformError& error) {
            return error.Message();
        }
        return {};
    }

    static XvfbSession* session;
};

XvfbSession* XSelection::session = nullptr;

}  // namespace

TEST_F(XSelection, WaitsForASlowOwnerAndTakesLargeDataInSlowIncrementalPieces) {
    const qint64 size = 48 * 1024 * 1024;
    const auto owner =
        Own({QStringLiteral("--bytes"), QString::number(size), QStringLiteral("--delay-ms"),
             QStringLiteral("1500"), QStringLiteral("--piece"), QString::number(1024 * 1024),
             QStringLiteral("--piece-delay-ms"), QStringLiteral("20")});
    // The owner answers a question for its types without the delay, so the slow part is left to
    // the read below.
    EXPECT_EQ(Reader().Types(),
              QStringList({QStringLiteral("TARGETS"), QStringLiteral("image/png")}));
    // In order: the wait for the first answer, the wait between pieces, both in ms, and the most
    // bytes taken. The owner's 1500 ms would break the 1 s of kLimits, while its 20 ms between
    // pieces and 48 MB stay well within these.
    const TTransferLimits limits{3000, 1000, 64 * 1024 * 1024};
    const QByteArray data = Reader().Read(QStringLiteral("image/png"), limits);
    EXPECT_EQ(data.size(), size);
    EXPECT_TRUE(data == Pattern(size)) << "the pieces did not arrive whole and in order";
}

TEST_F(XSelection, GivesUpInPlainWordsWithoutWaitingLongerThanNeeded) {
    struct Case {
        const char* what;
        QStringList owner;
        TTransferLimits limits;
        QString message;
    };
    // Eight pieces of 500000 bytes; an owner told to die after 1000000 sends two and exits when
    // asked for the third.
    const QStringList incremental = {QStringLiteral("--bytes"), QStringLiteral("4000000"),
                                     QStringLiteral("--piece"), QStringLiteral("500000")};
    // The messages count a MB as 1024 * 1024 bytes: 3000000 is 2.86 and 2500000 is 2.38. The dying
    // owner's case allows 10 s between pieces, so the reader has to notice the loss itself to
    // finish in time. In the last case the data fits in one piece and is sent whole, with no size
    // announced beforehand.
    const Case cases[] = {
        {"an owner that never answers",
         {QStringLiteral("--silent")},
         kLimits,
         QStringLiteral("The program offering the image did not deliver it within 1 s")},
        {"an owner slower than the limit",
         {QStringLiteral("--delay-ms"), QStringLiteral("3000")},
         kLimits,
         QStringLiteral("The program offering the image did not deliver it within 1 s")},
        {"pieces further apart than the limit",
         incremental + QStringList{QStringLiteral("--piece-delay-ms"), QStringLiteral("2500")},
         kLimits,
         QStringLiteral("The program offering the image stopped sending it: nothing came for 1 s")},
        {"an owner that dies half-way",
         incremental + QStringList{QStringLiteral("--die-after"), QStringLiteral("1000000")},
         TTransferLimits{1000, 10000, 64 * 1024 * 1024},
         QStringLiteral(
             "The program offering the image closed or replaced it before delivering it")},
        {"more data than the limit, announced", incremental, TTransferLimits{1000, 1000, 3000000},
         QStringLiteral("The clipboard's image is too large to paste (over 2.86 MB)")},
        {"more data than the limit, at once",
         {QStringLiteral("--bytes"), QStringLiteral("3000000"), QStringLiteral("--piece"),
          QStringLiteral("4000000")},
         TTransferLimits{1000, 1000, 2500000},
         QStringLiteral("The clipboard's image is too large to paste (over 2.38 MB)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto owner = Own(c.owner);
        // Started once Own has returned, so launching the owner does not count.
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ReadError(c.limits), c.message);
        // The limits that run out here are 1 s, which leaves 1.5 s to spare, yet the bound is
        // below the slow owner's 3 s: a reader that waited for its answer would fail.
        EXPECT_LT(clock.elapsed(), 2500);
    }
}

TEST_F(XSelection, AnOwnerThatSendsWithoutEndIsRefusedAtTheCeilingHoldingItsDataOnce) {
    const qint64 ceiling = 256 * 1024 * 1024;
    // The announced size is just 100 bytes, so it cannot trigger the refusal; the reader has to
    // count what really arrives.
    const auto owner =
        Own({QStringLiteral("--bytes"), QStringLiteral("100"), QStringLiteral("--endless"),
             QStringLiteral("--piece"), QString::number(1024 * 1024)});
    // The peak covers the whole life of the process, so without a reset an earlier test's large
    // read could count here.
    ASSERT_TRUE(ResetPeakMemory()) << "the kernel cannot reset the peak memory";
    const qint64 before = ProcessMemory("VmRSS");
    EXPECT_EQ(ReadError(TTransferLimits{5000, 5000, ceiling}),
              QStringLiteral("The clipboard's image is too large to paste (over 256 MB)"));
    const qint64 peak = ProcessMemory("VmHWM") - before;
    std::cout << "peak while refusing: " << peak / (1024 * 1024) << " MiB\n";
    // AddressSanitizer keeps freed blocks and copies on every reallocation.
    if (!kAddressSanitizer) {
        // Allows 307 MiB for the 256 MiB ceiling, where a second copy of the data would need 512.
        // The multiplication comes first because 12 / 10 alone is 1 in integers.
        EXPECT_LE(peak, ceiling * 12 / 10);
    }
}

TEST_F(XSelection, CancelEndsTheWaitAtOnce) {
    const auto owner = Own({QStringLiteral("--silent")});
    // Declared before the future, whose destructor waits for the reading thread, so the signal
    // outlives the thread's use of it.
    TCancelSignal cancel;
    // The default limits, a minute for the first answer: only the cancel ends the wait.
    std::future<QString> message =
        std::async(std::launch::async, [&cancel] { return ReadError(TTransferLimits{}, &cancel); });
    // Cancelling before the owner was asked would test a read that had not begun to wait.
    EXPECT_TRUE(WaitForSaying(*owner, "asked", 30000)) << "the reader never asked the owner";
    cancel.Raise();
    // Checked before get, which would otherwise block for as long as the read does.
    ASSERT_EQ(message.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the cancel did not end the wait for the owner's answer";
    EXPECT_EQ(message.get(), QStringLiteral("The paste was cancelled"));
}

TEST_F(XSelection, AGivenUpTransferNeverFeedsTheNextOne) {
    const auto slow = Own({QStringLiteral("--bytes"), QStringLiteral("2000000"),
                           QStringLiteral("--delay-ms"), QStringLiteral("1500")});
    // Gives up after 500 ms, a second before the owner answers.
    EXPECT_FALSE(ReadError(TTransferLimits{500, 1000, 64 * 1024 * 1024}).isEmpty());
    // The slow owner answers the abandoned request meanwhile, to a window that is gone.
    ASSERT_TRUE(WaitForSaying(*slow, "answered", 10000)) << "the slow owner never answered";
    const auto quick = Own({QStringLiteral("--bytes"), QStringLiteral("1000")});
    // The new owner's 1000 bytes must arrive alone: anything left from the 2000000 would change
    // the size or the content.
    EXPECT_TRUE(Reader().Read(QStringLiteral("image/png"), kLimits) == Pattern(1000));
}

TEST_F(XSelection, AnOwnerThatNeverAnswersLeavesTheTypesUnknownAfterTheShortLimit) {
    const auto owner = Own({QStringLiteral("--silent")});
    QElapsedTimer clock;
    clock.start();
    // No answer gives nullopt, which is not the same as an empty list of types. The bound below
    // leaves a second on top of the 500 ms.
    EXPECT_EQ(Reader().Types(500), std::nullopt);
    EXPECT_LT(clock.elapsed(), 1500);
}
