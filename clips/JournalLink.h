#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "clips/BoardSnapshot.h"

class TBoard;
class TSessionJournal;
struct TOrphanSession;

// What the user made of the offer of an orphan: a question the program ended under, unanswered,
// leaves the orphan for the next start.
enum class TRestoreChoice { Restore, Discard, Unanswered };

// What restoring the board of a session that did not end normally needs of the window.
struct TRestoreSteps {
    // Whether to bring the orphan's board back.
    std::function<TRestoreChoice(const TOrphanSession& orphan)> ask;
    // Runs `reading` while the user is told to wait.
    std::function<void(const std::function<void()>& reading)> whileBusy;
    // Gives the board read back to the window, which rebuilds the store's board from it.
    std::function<void(const TBoardSnapshot& board)> rebuild;
};

// The board's link to the session journal: it hands the board to the journal soon after every
// change, and deals with the sessions of programs that did not end normally, the orphans: it
// offers the newest at start-up, and removes each once its fate is settled.
class TJournalLink : public QObject {
    Q_OBJECT

  public:
    explicit TJournalLink(const TBoard& board);
    ~TJournalLink() override;

    // Keeps the board in a session under `root` from now on. `warn` runs on this thread with
    // the reason when the journal cannot be written, once for the life of the link; writing
    // is tried again at the next change.
    void KeepJournal(const QString& root, std::function<void(const QString&)> warn);
    // The program ends on purpose: the session, and any it superseded, are removed and nothing
    // more is kept.
    void EndSession();
    // Waits until the journal has every change so far on disk. Also the last step of a program
    // that Qt ends at once (its display went): on another thread than the board's, it waits
    // for the changes already handed to the journal, since the board is not its to read.
    void FlushJournal();
    // This program's session folder; empty before the first write or without a journal.
    QString SessionFolder() const;

    // The restore policy. Offers the newest orphan under `root`: one that cannot be read is
    // removed and named; one the user declines is removed at once; one the user accepts is read
    // back and rebuilt, and goes only once this session holds its board on disk, or ends on
    // purpose, so a crash or a journal that cannot be written meanwhile leaves it for the next
    // start; the window never waits for that. What could not be restored, in the order found.
    QStringList RestoreOrphan(const QString& root, const TRestoreSteps& steps);

    // The board changed: it goes to the journal once the current event is over, so a command's
    // many changes make one write.
    void BoardChanged();
    // Hands the changes so far to the journal at once, not when the current event is over: a
    // long command (a drop of many files) must not keep its first pictures from the disk.
    void PostNow() { PostToJournal(); }

  signals:
    // The records the journal has on disk, as of its last write, on this object's thread.
    void Synced(const std::set<QString>& records);

  private:
    void PostToJournal();
    // The crashed session the board was just rebuilt from goes once this session has the board
    // on disk.
    void Supersede(std::unique_ptr<TOrphanSession> orphan);
    // Removes the orphans whose board the journal has written; all of them when `all`.
    void RemoveSuperseded(bool all);

    const TBoard& board_;
    std::unique_ptr<TSessionJournal> journal_;
    std::function<void(const QString&)> warn_;
    bool posting_ = false;
    bool warned_ = false;
    // Orphans waiting for this session to hold their board, with the number of the board that
    // holds it.
    std::vector<std::pair<std::uint64_t, std::unique_ptr<TOrphanSession>>> superseded_;
};
