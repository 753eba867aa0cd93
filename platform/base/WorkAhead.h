#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <system_error>
#include <thread>

// Runs make(0), make(1), ... make(count - 1) on worker threads, one per core, and hands the
// results back strictly in order, so the caller can apply them one after another while the next
// ones are being made. Only as many results as there are cores are made ahead, which keeps the
// memory they take bounded. An error raised by make(k) comes out of the Next() that returns k;
// results never asked for are waited for and dropped, their errors with them. When no worker
// thread can be started (the memory for its stack is not there), an item is made on the calling
// thread when it is taken instead, so the work goes on one item at a time.
//
// `make` runs on other threads: it must touch nothing the caller changes meanwhile.
template <typename Result>
class TWorkAhead {
  public:
    TWorkAhead(std::size_t count, std::function<Result(std::size_t)> make)
        : make_(std::move(make)),
          count_(count),
          depth_(std::max<std::size_t>(1, std::thread::hardware_concurrency())) {
        Refill();
    }

    Result Next() {
        std::future<Result> front = std::move(pending_.front());
        pending_.pop_front();
        // Refilled once the result is in, so the workers never outnumber the cores.
        Result result = front.get();
        Refill();
        return result;
    }

  private:
    void Refill() {
        while (launched_ < count_ && pending_.size() < depth_) {
            pending_.push_back(Launch(launched_));
            ++launched_;
        }
    }

    std::future<Result> Launch(std::size_t k) {
        try {
            return std::async(std::launch::async, make_, k);
        } catch (const std::system_error&) {
            return std::async(std::launch::deferred, make_, k);
        }
    }

    std::function<Result(std::size_t)> make_;
    std::size_t count_;
    std::size_t depth_;
    std::size_t launched_ = 0;
    std::deque<std::future<Result>> pending_;
};
