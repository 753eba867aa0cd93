#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/WorkAhead.h"

TEST(WorkAhead, HandsTheResultsBackInOrderWhateverOrderTheyFinishIn) {
    // Early items take longest, so later ones finish first.
    TWorkAhead<int> work(6, [](std::size_t k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (6 - static_cast<int>(k))));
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
