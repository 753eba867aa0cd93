#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "clips/BoardSnapshot.h"
#include "clips/SessionWriter.h"

// Keeps this program's session on disk from a thread of its own, so the interface never waits
// for it. Boards are written in the order posted; one posted while another is being written
// replaces any board still waiting, so only the latest state of a Clip is written.
//
// A picture must be on disk within two seconds of reaching a Clip, however busy the machine.
// The thread runs at the interface's priority, and deflates a board's new pictures only while
// the board is young: past that, the rest goes to disk stored, at the speed of a copy. Once
// nothing has been posted for a while, the stored records are deflated, one at a time, each
// given up as soon as a board is posted.
struct TJournalPace {
    // A board's pictures are deflated only while the pace of their first strips says each
    // record can be deflated whole within this time of the board's posting; otherwise the rest
    // is stored, which leaves the disk the rest of the two seconds. Deflating takes a 24 MP
    // picture about half this on a quiet machine, many times longer on a busy one.
    std::chrono::milliseconds deflateWithin{1000};
    // How long the journal waits with nothing posted before it deflates what it stored.
    std::chrono::milliseconds idleBeforeCompacting{5000};
};

class TSessionJournal {
  public:
    // `failed` runs on the journal's thread with the reason a write failed; the next posted
    // board tries again. `synced`, when given, runs there after every write with the records
    // that are safe on disk: those the board just written names, none after a failure.
    TSessionJournal(QString root, std::function<void(const QString&)> failed,
                    std::function<void(std::set<QString>)> synced = nullptr,
                    TJournalPace pace = {});
    // Writes the board still waiting and leaves the session on disk, as an end that was not
    // asked for (a logout, a signal) must.
    ~TSessionJournal();
    TSessionJournal(const TSessionJournal&) = delete;
    TSessionJournal& operator=(const TSessionJournal&) = delete;

    void Post(TBoardSnapshot board);
    // Boards are numbered in the order posted, from 1: the number of the last board posted,
    // and of the last one written whole and synced (0 before the first).
    std::uint64_t Posted() const;
    std::uint64_t Written() const { return written_; }
    // Waits until every posted board is written or has failed.
    void Flush();
    // Stops writing and removes the session: the program ends on purpose.
    void End();

    QString Folder() const;

  private:
    void Run();
    void Stop();
    // Deflates stored records until none is left or work comes; called unlocked.
    void CompactWhileIdle();

    TSessionWriter writer_;
    const TJournalPace pace_;
    std::function<void(const QString&)> failed_;
    std::function<void(std::set<QString>)> synced_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<TBoardSnapshot> pending_;
    // When the oldest change in the waiting board was posted.
    std::chrono::steady_clock::time_point pendingSince_;
    std::uint64_t posted_ = 0;
    std::atomic<std::uint64_t> written_ = 0;
    bool writing_ = false;
    // The writer's folder as of its last write, for readers on other threads.
    QString folder_;
    bool stopping_ = false;
    // Set with every board posted and at the end: the compaction under way gives up.
    std::atomic<bool> workWaits_ = false;
    std::atomic<bool> cancel_ = false;
    std::thread thread_;
};
