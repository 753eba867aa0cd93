#include "clips/ClipStore.h"

#include "clips/SessionJournal.h"

TClipStore::TClipStore() = default;

TClipStore::~TClipStore() {
    // The last change still goes to disk; the journal's thread stops before the relay it
    // reports through is gone.
    PostToJournal();
    journal_.reset();
}

void TClipStore::KeepJournal(const QString& root, std::function<void(const QString&)> warn) {
    warn_ = std::move(warn);
    journal_ = std::make_unique<TSessionJournal>(root, [this](const QString& reason) {
        QMetaObject::invokeMethod(
            &relay_,
            [this, reason] {
                if (!warned_ && warn_) {
                    warned_ = true;
                    warn_(reason);
                }
            },
            Qt::QueuedConnection);
    });
    Changed();
}

void TClipStore::EndSession() {
    if (journal_) {
        journal_->End();
        journal_.reset();
    }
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
            board.clips.push_back({i, isDirtyFlag[i], bmps[i]});
        }
    }
    board.undoIndex = uFlag;
    board.undoFlag = uDirtyFlag;
    board.undoImage = ubmp;
    return board;
}

void TClipStore::Rebuild(const TBoardSnapshot& board) {
    RemoveFrom(0);
    Add(board.clipCount);
    for (const TBoardSnapshot::Clip& clip : board.clips) {
        bmps[clip.index].Assign(clip.image);
        isDirtyFlag[clip.index] = clip.flag;
    }
    ubmp.Assign(board.undoImage);
    uFlag = board.undoIndex;
    uDirtyFlag = board.undoFlag;
    pbFlag = board.selected;
    Changed();
}

void TClipStore::Changed() {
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
    bmps[index].Assign(image);
    Changed();
}

void TClipStore::Clear(int index) {
    bmps[index].Clear();
    Changed();
}

void TClipStore::RememberForUndo(int index) {
    uFlag = index;
    ubmp.Assign(bmps[index]);
    uDirtyFlag = isDirtyFlag[index];
    Changed();
}

void TClipStore::MarkOccupied() {
    isOccupiedFlag.resize(ClipCt);
    for (int i = 0; i < ClipCt; ++i) {
        isOccupiedFlag[i] = bmps[i].Width() > 0 ? 1 : 0;
    }
}

std::vector<int> TClipStore::Occupancy() const {
    std::vector<int> occupied;
    occupied.reserve(bmps.size());
    for (const TBitmap& bitmap : bmps) {
        occupied.push_back(bitmap.Empty() ? 0 : 1);
    }
    return occupied;
}

void TClipStore::Move(int from, int to) {
    bmps[to].Assign(bmps[from]);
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
