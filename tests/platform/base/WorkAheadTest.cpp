#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>

#include <QFile>

#include "platform/base/WorkAhead.h"
#include "support/Sanitizers.h"

namespace {

// The address space this process has mapped so far, from the kernel's account of it.
rlim_t MappedBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) {
            return line.mid(7).trimmed().split(' ').front().toULongLong() * 1024;
        }
    }
    return 0;
}

// Leaves this process too little address space for a thread's stack, then takes three items:
// 0 when each was made on this thread.
int MadeHereWithoutRoomForThreads() {
    const rlimit limit{MappedBytes() + (rlim_t(2) << 20), RLIM_INFINITY};
    if (limit.rlim_cur <= (rlim_t(2) << 20) || setrlimit(RLIMIT_AS, &limit) != 0) {
        return 2;
    }
    const std::thread::id caller = std::this_thread::get_id();
    TWorkAhead<bool> work(3,
                          [caller](std::size_t) { return std::this_thread::get_id() == caller; });
    const bool here = work.Next() && work.Next() && work.Next();
    return here ? 0 : 1;
}

}  // namespace

TEST(WorkAhead, HandsTheResultsBackInOrderWhateverOrderTheyFinishIn) {
    if (std::thread::hardware_concurrency() < 2) {
        GTEST_SKIP() << "with one core one item is made at a time, in order";
    }
    // The first item finishes only once the second has: with two cores, both are made at once.
    std::promise<void> secondMade;
    std::shared_future<void> second = secondMade.get_future().share();
    TWorkAhead<int> work(6, [&secondMade, second](std::size_t k) {
        if (k == 0) {
            second.wait();
        }
        if (k == 1) {
            secondMade.set_value();
        }
        return static_cast<int>(k * k);
    });
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(work.Next(), k * k);
    }
}

TEST(WorkAhead, AnErrorComesOutWhereItsItemIsTakenAndLaterResultsAreDropped) {
    std::atomic<int> made = 0;
    std::vector<int> taken;
    {
        TWorkAhead<int> work(50, [&made](std::size_t k) {
            ++made;
            if (k == 2) {
                throw std::runtime_error("item 2");
            }
            return static_cast<int>(k);
        });
        taken.push_back(work.Next());
        taken.push_back(work.Next());
        EXPECT_THROW(work.Next(), std::runtime_error);
    }
    EXPECT_EQ(taken, (std::vector<int>{0, 1}));
    // Only a few items beyond the failed one were made: the work ahead is bounded.
    EXPECT_LE(made.load(), 3 + static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

TEST(WorkAhead, WhenNoWorkerThreadCanStartTheItemsAreMadeOnTheCallingThread) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer ends the process when it cannot map its own memory";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child process, whose address space is then nearly full.
    EXPECT_EXIT(std::_Exit(MadeHereWithoutRoomForThreads()), ::testing::ExitedWithCode(0), "");
}
