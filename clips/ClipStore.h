#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "clips/BoardSnapshot.h"
#include "clips/PictureSlot.h"
#include "clips/PictureSource.h"
#include "platform/image/Bitmap.h"

class TSessionJournal;
struct TOrphanSession;

// The Clips' state without any widget: each Clip's image and unsaved flag, the occupied marks
// Consolidate takes, the single-level undo slot, the number of Clips and the selected one.
// Every change of a Clip goes through here, so one place knows what changed, and the session
// journal, once kept, gets each change soon after it happens.
//
// Pictures leave memory when they pass the pixel budget: the least recently used whose record
// the journal has synced give their pixels up and keep a reduced copy for the thumbnail; a
// command that needs the pixels reads them back from the record.
class TClipStore {
    friend class KestovaProbe;

  public:
    TClipStore();
    ~TClipStore();

    // Keeps the board in a session under `root` from now on. `warn` runs on this thread with
    // the reason when the journal cannot be written, once for the life of the store; writing
    // is tried again at the next change.
    void KeepJournal(const QString& root, std::function<void(const QString&)> warn);
    // The program ends on purpose: the session, and any it superseded, are removed and nothing
    // more is kept.
    void EndSession();
    // Hands the changes so far to the journal at once, not when the current event is over: a
    // long command (a drop of many files) must not keep its first pictures from the disk.
    void PostNow() { PostToJournal(); }
    // Waits until the journal has every change so far (tests and benchmarks).
    void FlushJournal();
    // The session folder; empty before the first write or without a journal.
    QString JournalFolder() const;
    // The crashed session the board was just rebuilt from goes once this session has the board
    // on disk, or ends on purpose; until then it stays, so a crash or a journal that cannot be
    // written meanwhile leaves it for the next start. The window never waits for it.
    void Supersede(std::unique_ptr<TOrphanSession> orphan);

    // The memory the pictures may take before some leave it; `released` runs for each Clip whose
    // pixels left, so its thumbnail can let go of them too.
    void KeepWithin(qint64 budgetBytes, std::function<void(int index)> released);
    // The memory the pictures in the Clips and the undo slot take now.
    qint64 ResidentBytes() const;

    // The board as the journal keeps it, and rebuilding the board from one.
    TBoardSnapshot Snapshot() const;
    void Rebuild(const TBoardSnapshot& board);

    int Count() const { return ClipCt; }
    int Selected() const { return pbFlag; }
    void Select(int index);

    bool Empty(int index) const { return bmps[index].Empty(); }
    QSize Size(int index) const { return bmps[index].Size(); }
    // Whether the pixels of Clip `index` left memory.
    bool Released(int index) const { return bmps[index].Released(); }
    // What the thumbnail of Clip `index` shows: its picture, or a reduced copy once released.
    const TBitmap& Thumbnail(int index) const { return bmps[index].Thumbnail(); }
    // The picture of Clip `index`, read back when it left memory; raises the platform error,
    // naming the Clip, when its record cannot be read, and nothing changes then.
    TBitmap Picture(int index);
    // The picture of Clip `index` for another thread to get, without bringing it back.
    TPictureSource Source(int index) const;
    int Dirty(int index) const { return isDirtyFlag[index]; }
    void SetDirty(int index, int flag);

    // Gives Clip `index` an image; its flag is left to the command.
    void Load(int index, const TBitmap& image);
    // Empties Clip `index`, keeping the depth it had.
    void Clear(int index);

    // The undo slot: which Clip it restores, the image and the flag that Clip had.
    int UndoIndex() const { return uFlag; }
    void SetUndoIndex(int index);
    bool UndoEmpty() const { return ubmp.Empty(); }
    int UndoDirty() const { return uDirtyFlag; }
    // Fills the undo slot with Clip `index` as it is now.
    void RememberForUndo(int index);
    // Gives Clip `index` the undo slot's image, in memory or not, as it is.
    void LoadFromUndo(int index);

    // Marks every Clip holding an image; the marks stay as they are until the next call.
    void MarkOccupied();
    const std::vector<int>& OccupiedMarks() const { return isOccupiedFlag; }
    // Occupancy as it is now, one element per Clip (1 occupied, 0 empty).
    std::vector<int> Occupancy() const;

    // Moves image, flag and occupied mark of Clip `from` to the empty Clip `to`; the undo slot
    // follows its Clip.
    void Move(int from, int to);
    // Adds `count` empty Clips at the end.
    void Add(int count);
    // Removes the Clips from `first` on.
    void RemoveFrom(int first);

  private:
    // Hands the board to the journal once the current event is over, so a command's many
    // changes make one write.
    void Changed();
    void PostToJournal();
    // Removes the orphans whose board the journal has written; all of them when `all`.
    void RemoveSuperseded(bool all);
    void Touch(TPictureSlot& slot);
    // Lets the least recently used pictures go once the current event is over, when they pass
    // the budget.
    void ScheduleBudget();
    void KeepWithinBudget();

    std::vector<TPictureSlot> bmps;
    std::vector<int> isDirtyFlag;
    std::vector<int> isOccupiedFlag;
    TPictureSlot ubmp;
    int uFlag = 1;
    // The undo slot keeps the Clip's unsaved flag with its image, so an undone Delete of an
    // unsaved image still counts as unsaved.
    int uDirtyFlag = 0;
    int ClipCt = 0;
    int pbFlag = 1;

    // Runs the journal's reports and postings on this store's thread; it goes after the
    // journal, whose thread may still report until it is stopped.
    QObject relay_;
    std::unique_ptr<TSessionJournal> journal_;
    std::function<void(const QString&)> warn_;
    bool posting_ = false;
    bool warned_ = false;
    // Orphans waiting for this session to hold their board, with the number of the board that
    // holds it.
    std::vector<std::pair<std::uint64_t, std::unique_ptr<TOrphanSession>>> superseded_;

    qint64 budget_ = -1;
    std::function<void(int)> released_;
    // The records the journal has on disk, as of its last write.
    std::set<QString> synced_;
    std::uint64_t clock_ = 0;
    bool budgetDue_ = false;
};
