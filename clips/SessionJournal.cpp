/*
 * Passes the latest posted board to one worker thread, which saves it through the session writer.
 * Post leaves the board in a single waiting slot under the mutex; the worker takes it, writes with
 * the mutex released, then publishes the folder and wakes those who wait. The writer belongs to
 * the worker alone until Stop has joined it. When stored records remain and no work comes for a
 * while, the worker deflates them.
 */
#include "clips/SessionJournal.h"

#include <memory>

#include "platform/base/Error.h"

namespace {

// Late once the record, at the pace of its strips so far, would not be deflated by `until`.
TLate DeflatingWhileInTime(std::chrono::steady_clock::time_point until) {
    using Clock = std::chrono::steady_clock;
    // Shared, so that every copy of the returned function sees the same start.
    auto started = std::make_shared<Clock::time_point>();
    return [until, started](double done) {
        const Clock::time_point now = Clock::now();
        // A call with nothing done yet restarts the clock, and keeps zero out of the division
        // below.
        if (done <= 0) {
            *started = now;
            return now > until;
        }
        // With 0.25 done after 200 ms, the rest is put at 200 * 0.75 / 0.25 = 600 ms from now.
        const auto rest = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(now - *started) * ((1 - done) / done));
        return now + rest > until;
    };
}

}  // namespace

// thread_ is declared last, so everything Run uses is built before it starts.
TSessionJournal::TSessionJournal(QString root, std::function<void(const QString&)> failed,
                                 std::function<void(std::set<QString>)> synced, TJournalPace pace)
    : writer_(std::move(root)),
      pace_(pace),
      failed_(std::move(failed)),
      synced_(std::move(synced)),
      thread_([this] { Run(); }) {}

TSessionJournal::~TSessionJournal() {
    Stop();
}

void TSessionJournal::Post(TBoardSnapshot board) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        // A board that replaces a waiting one inherits its time, so steady posting cannot keep
        // moving the deadline.
        if (!pending_) {
            pendingSince_ = std::chrono::steady_clock::now();
        }
        pending_ = std::move(board);
        ++posted_;
        workWaits_ = true;
    }
    changed_.notify_all();
}

// Must not be called from failed_ or synced_: writing_ is still set there, and the thread would
// wait for itself.
void TSessionJournal::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

void TSessionJournal::End() {
    // Set before joining, so a write under way gives up at its next Clip; only after the join may
    // this thread touch writer_.
    cancel_ = true;
    {
        const std::lock_guard lock(mutex_);
        pending_.reset();
    }
    Stop();
    writer_.Remove();
    const std::lock_guard lock(mutex_);
    folder_.clear();
}

std::uint64_t TSessionJournal::Posted() const {
    const std::lock_guard lock(mutex_);
    return posted_;
}

QString TSessionJournal::Folder() const {
    const std::lock_guard lock(mutex_);
    return folder_;
}

void TSessionJournal::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        workWaits_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TSessionJournal::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        const auto work = [this] { return pending_ || stopping_; };
        if (writer_.AnyStored()) {
            if (!changed_.wait_for(lock, pace_.idleBeforeCompacting, work)) {
                lock.unlock();
                CompactWhileIdle();
                lock.lock();
                continue;
            }
        } else {
            changed_.wait(lock, work);
        }
        workWaits_ = false;
        // Woken without a board means stopping; a board still waiting at the stop is written
        // first.
        if (!pending_) {
            return;
        }
        const TBoardSnapshot board = std::move(*pending_);
        // A board that waited was replaced by the newer one, so this is the last one posted.
        const std::uint64_t number = posted_;
        const auto deflateUntil = pendingSince_ + pace_.deflateWithin;
        pending_.reset();
        writing_ = true;
        lock.unlock();
        // Nothing may leave this thread: a write that fails is reported, and the next board
        // tries again.
        QString failure;
        std::set<QString> synced;
        try {
            synced = writer_.Write(board, cancel_, DeflatingWhileInTime(deflateUntil));
            // A cancelled write may have returned early, so its board does not count as written.
            if (!cancel_) {
                written_ = number;
            }
        } catch (const EPlatformError& error) {
            failure = error.Message();
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        if (!failure.isEmpty() && failed_) {
            failed_(failure);
        }
        if (synced_) {
            synced_(std::move(synced));
        }
        lock.lock();
        folder_ = writer_.Folder();
        writing_ = false;
        changed_.notify_all();
    }
}

void TSessionJournal::CompactWhileIdle() {
    // This ends: each round takes a name off the stored list, or puts it back only because
    // workWaits_ is set.
    while (writer_.AnyStored() && !workWaits_) {
        try {
            writer_.CompactOne([this] { return workWaits_.load(); });
        } catch (const std::exception&) {
            // The stored record stays as it is: whole and synced, only larger.
        }
    }
}
