/*
 * Holds the pictures' memory to a budget by releasing pixels that can be read back. Board changes,
 * a new budget and newly synced records all lead to Schedule, which queues one pass for later; the
 * pass releases the least recently used pictures until the total fits. FetchPicture goes the other
 * way, bringing pixels back and queueing another pass.
 */
#include "clips/BudgetPolicy.h"

#include <algorithm>
#include <map>
#include <vector>

#include "clips/Board.h"
#include "clips/JournalLink.h"

TBudgetPolicy::TBudgetPolicy(TBoard& board, const TJournalLink& journal)
    : board_(board), journal_(journal) {}

void TBudgetPolicy::KeepWithin(qint64 budgetBytes) {
    budget_ = budgetBytes;
    Schedule();
}

qint64 TBudgetPolicy::ResidentBytes() const {
    // Pixels shared between Clips, or with the undo slot, take their memory once.
    std::map<qint64, qint64> pictures;
    for (int i = 0; i < board_.Count(); ++i) {
        const TPictureSlot& slot = board_.Slot(i);
        // Copies of a QImage share one cacheKey until one is modified, so they fall on one map
        // entry: three Clips sharing 96 MB add 96 MB, not 288.
        pictures[slot.Pixels().Image().cacheKey()] = slot.Bytes();
    }
    const TPictureSlot& undo = board_.UndoSlot();
    pictures[undo.Pixels().Image().cacheKey()] = undo.Bytes();
    qint64 total = 0;
    for (const auto& [key, bytes] : pictures) {
        total += bytes;
    }
    return total;
}

void TBudgetPolicy::Synced(const std::set<QString>& records) {
    synced_ = records;
    Schedule();
}

void TBudgetPolicy::Schedule() {
    // A negative budget means none was given yet. While a pass is queued, further changes join it.
    if (budget_ < 0 || due_) {
        return;
    }
    due_ = true;
    QMetaObject::invokeMethod(
        this, [this] { KeepWithinBudget(); }, Qt::QueuedConnection);
}

void TBudgetPolicy::KeepWithinBudget() {
    // Cleared before any work, so a change that arrives during the pass can queue the next one.
    due_ = false;
    qint64 resident = ResidentBytes();
    if (resident <= budget_) {
        return;
    }
    // The undo slot takes its place in the order as a Clip would, under the index past the last.
    const int undo = board_.Count();
    const auto slotAt = [this, undo](int index) -> const TPictureSlot& {
        return index == undo ? board_.UndoSlot() : board_.Slot(index);
    };
    std::vector<int> candidates;
    for (int index = 0; index <= undo; ++index) {
        const TPictureSlot& slot = slotAt(index);
        // Pixels without a synced record may exist only in memory, so they stay even if the total
        // then remains over the budget.
        if (!slot.Pixels().Empty() && synced_.contains(slot.Record())) {
            candidates.push_back(index);
        }
    }
    std::ranges::stable_sort(candidates, {}, [&](int index) { return slotAt(index).lastUse; });
    for (const int index : candidates) {
        if (resident <= budget_) {
            break;
        }
        if (index == undo) {
            board_.ReleaseUndoPicture();
        } else {
            board_.ReleasePicture(index);
        }
        // Counted afresh, not subtracted: releasing one of two Clips that share pixels frees
        // nothing until the other goes too.
        resident = ResidentBytes();
    }
}

TBitmap TBudgetPolicy::FetchPicture(int index) {
    if (board_.Released(index)) {
        // Get runs before ReturnPicture, so if it raises an error the board is untouched. The
        // queued pass runs after MarkUsed below, when this picture is already the newest.
        board_.ReturnPicture(index, Source(index).Get());
        Schedule();
    }
    board_.MarkUsed(index);
    return board_.Slot(index).Pixels();
}

TPictureSource TBudgetPolicy::Source(int index) const {
    const TPictureSlot& slot = board_.Slot(index);
    if (!slot.Released()) {
        return {slot.Pixels(), QString(), index};
    }
    return {TBitmap(), journal_.SessionFolder() + QLatin1Char('/') + slot.Record(), index};
}
