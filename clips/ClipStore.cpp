#include "clips/ClipStore.h"

#include <algorithm>
#include <map>

#include "clips/SessionJournal.h"
#include "clips/SessionReader.h"

TClipStore::TClipStore() = default;

TClipStore::~TClipStore() {
    // The last change still goes to disk; the journal's thread stops before the relay it
    // reports through is gone.
    PostToJournal();
    if (journal_) {
        journal_->Flush();
        RemoveSuperseded(false);
    }
    journal_.reset();
}

void TClipStore::KeepJournal(const QString& root, std::function<void(const QString&)> warn) {
    warn_ = std::move(warn);
    journal_ = std::make_unique<TSessionJournal>(
        root,
        [this](const QString& reason) {
            QMetaObject::invokeMethod(
                &relay_,
                [this, reason] {
                    if (!warned_ && warn_) {
                        warned_ = true;
                        warn_(reason);
                    }
                },
                Qt::QueuedConnection);
        },
        [this](std::set<QString> synced) {
            QMetaObject::invokeMethod(
                &relay_,
                [this, synced = std::move(synced)] {
                    synced_ = synced;
                    RemoveSuperseded(false);
                    ScheduleBudget();
                },
                Qt::QueuedConnection);
        });
    Changed();
}

void TClipStore::KeepWithin(qint64 budgetBytes, std::function<void(int index)> released) {
    budget_ = budgetBytes;
    released_ = std::move(released);
    ScheduleBudget();
}

qint64 TClipStore::ResidentBytes() const {
    // Pixels shared between Clips, or with the undo slot, take their memory once.
    std::map<qint64, qint64> pictures;
    for (const TPictureSlot& slot : bmps) {
        pictures[slot.Pixels().Image().cacheKey()] = slot.Bytes();
    }
    pictures[ubmp.Pixels().Image().cacheKey()] = ubmp.Bytes();
    qint64 total = 0;
    for (const auto& [key, bytes] : pictures) {
        total += bytes;
    }
    return total;
}

void TClipStore::ScheduleBudget() {
    if (budget_ < 0 || budgetDue_) {
        return;
    }
    budgetDue_ = true;
    QMetaObject::invokeMethod(
        &relay_, [this] { KeepWithinBudget(); }, Qt::QueuedConnection);
}

void TClipStore::KeepWithinBudget() {
    budgetDue_ = false;
    qint64 resident = ResidentBytes();
    if (resident <= budget_) {
        return;
    }
    // The undo slot takes its place in the order as a Clip would, under the index past the last.
    const int undo = ClipCt;
    const auto slotAt = [this, undo](int index) -> TPictureSlot& {
        return index == undo ? ubmp : bmps[index];
    };
    std::vector<int> candidates;
    for (int index = 0; index <= undo; ++index) {
        const TPictureSlot& slot = slotAt(index);
        if (!slot.Pixels().Empty() && synced_.contains(slot.Record())) {
            candidates.push_back(index);
        }
    }
    std::ranges::stable_sort(candidates, {}, [&](int index) { return slotAt(index).lastUse; });
    for (const int index : candidates) {
        if (resident <= budget_) {
            break;
        }
        slotAt(index).Release();
        if (index != undo && released_) {
            released_(index);
        }
        resident = ResidentBytes();
    }
}

void TClipStore::Touch(TPictureSlot& slot) {
    slot.lastUse = ++clock_;
}

TBitmap TClipStore::Picture(int index) {
    TPictureSlot& slot = bmps[index];
    if (slot.Released()) {
        slot.Return(Source(index).Get());
        ScheduleBudget();
    }
    Touch(slot);
    return slot.Pixels();
}

TPictureSource TClipStore::Source(int index) const {
    const TPictureSlot& slot = bmps[index];
    if (!slot.Released()) {
        return {slot.Pixels(), QString(), index};
    }
    return {TBitmap(), JournalFolder() + QLatin1Char('/') + slot.Record(), index};
}

void TClipStore::EndSession() {
    if (journal_) {
        journal_->End();
        journal_.reset();
    }
    // Whatever the orphans held was dealt with as this program ended.
    RemoveSuperseded(true);
}

void TClipStore::Supersede(std::unique_ptr<TOrphanSession> orphan) {
    PostToJournal();
    if (!journal_) {
        RemoveSession(orphan->folder);
        return;
    }
    superseded_.emplace_back(journal_->Posted(), std::move(orphan));
    RemoveSuperseded(false);
}

void TClipStore::RemoveSuperseded(bool all) {
    const std::uint64_t written = journal_ ? journal_->Written() : 0;
    std::erase_if(superseded_, [all, written](const auto& waiting) {
        if (!all && waiting.first > written) {
            return false;
        }
        RemoveSession(waiting.second->folder);
        return true;
    });
}

void TClipStore::FlushJournal() {
    if (posting_) {
        PostToJournal();
    }
    if (journal_) {
        journal_->Flush();
    }
}

QString TClipStore::JournalFolder() const {
    return journal_ ? journal_->Folder() : QString();
}

TBoardSnapshot TClipStore::Snapshot() const {
    TBoardSnapshot board;
    board.clipCount = ClipCt;
    board.selected = pbFlag;
    for (int i = 0; i < ClipCt; ++i) {
        if (!bmps[i].Empty()) {
            board.clips.push_back({i, isDirtyFlag[i], bmps[i].Pixels(), bmps[i].Record()});
        }
    }
    board.undoIndex = uFlag;
    board.undoFlag = uDirtyFlag;
    if (!ubmp.Empty()) {
        board.undoImage = ubmp.Pixels();
        board.undoRecord = ubmp.Record();
    }
    return board;
}

void TClipStore::Rebuild(const TBoardSnapshot& board) {
    RemoveFrom(0);
    Add(board.clipCount);
    for (const TBoardSnapshot::Clip& clip : board.clips) {
        bmps[clip.index].Load(clip.image);
        isDirtyFlag[clip.index] = clip.flag;
    }
    ubmp.Load(board.undoImage);
    uFlag = board.undoIndex;
    uDirtyFlag = board.undoFlag;
    pbFlag = board.selected;
    Changed();
}

void TClipStore::Changed() {
    ScheduleBudget();
    if (!journal_ || posting_) {
        return;
    }
    posting_ = true;
    QMetaObject::invokeMethod(
        &relay_, [this] { PostToJournal(); }, Qt::QueuedConnection);
}

void TClipStore::PostToJournal() {
    if (!posting_ || !journal_) {
        return;
    }
    posting_ = false;
    journal_->Post(Snapshot());
}

void TClipStore::Select(int index) {
    pbFlag = index;
    Changed();
}

void TClipStore::SetUndoIndex(int index) {
    uFlag = index;
    Changed();
}

void TClipStore::SetDirty(int index, int flag) {
    isDirtyFlag[index] = flag;
    Changed();
}

void TClipStore::Load(int index, const TBitmap& image) {
    bmps[index].Load(image);
    Touch(bmps[index]);
    Changed();
}

void TClipStore::Clear(int index) {
    bmps[index].Clear();
    Changed();
}

void TClipStore::RememberForUndo(int index) {
    uFlag = index;
    ubmp = bmps[index];
    uDirtyFlag = isDirtyFlag[index];
    Changed();
}

void TClipStore::LoadFromUndo(int index) {
    bmps[index] = ubmp;
    Touch(bmps[index]);
    Changed();
}

void TClipStore::MarkOccupied() {
    isOccupiedFlag.resize(ClipCt);
    for (int i = 0; i < ClipCt; ++i) {
        isOccupiedFlag[i] = bmps[i].Empty() ? 0 : 1;
    }
}

std::vector<int> TClipStore::Occupancy() const {
    std::vector<int> occupied;
    occupied.reserve(bmps.size());
    for (const TPictureSlot& slot : bmps) {
        occupied.push_back(slot.Empty() ? 0 : 1);
    }
    return occupied;
}

void TClipStore::Move(int from, int to) {
    bmps[to] = bmps[from];
    if (uFlag == from) {
        uFlag = to;
    }
    isOccupiedFlag[to] = 1;
    isDirtyFlag[to] = isDirtyFlag[from];
    bmps[from].Clear();
    isOccupiedFlag[from] = 0;
    isDirtyFlag[from] = 0;
    Changed();
}

void TClipStore::Add(int count) {
    ClipCt += count;
    bmps.resize(ClipCt);
    isDirtyFlag.resize(ClipCt, 0);
    Changed();
}

void TClipStore::RemoveFrom(int first) {
    ClipCt = first;
    bmps.resize(ClipCt);
    isDirtyFlag.resize(ClipCt);
    Changed();
}
