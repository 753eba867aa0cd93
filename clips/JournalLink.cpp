/*
 * Carries board changes to the session journal and decides when the folder of a crashed session
 * may be deleted. BoardChanged queues a PostToJournal, which hands the journal a snapshot, and the
 * journal's callbacks return as queued calls on this object's thread. A restored orphan is parked
 * with the number of the post that holds its board, and its folder goes once the journal's written
 * number reaches it.
 */
#include "clips/JournalLink.h"

#include <QThread>

#include "clips/Board.h"
#include "clips/SessionFolders.h"
#include "clips/SessionJournal.h"
#include "clips/SessionReader.h"

TJournalLink::TJournalLink(const TBoard& board) : board_(board) {}

TJournalLink::~TJournalLink() {
    // The last change still goes to disk; the journal's thread stops before the object it
    // reports through is gone.
    PostToJournal();
    if (journal_) {
        journal_->Flush();
        // Runs while journal_ still exists, because the written number comes from it; orphans
        // whose board did not reach the disk keep their folders.
        RemoveSuperseded(false);
    }
    journal_.reset();
}

void TJournalLink::KeepJournal(const QString& root, std::function<void(const QString&)> warn) {
    warn_ = std::move(warn);
    journal_ = std::make_unique<TSessionJournal>(
        root,
        [this](const QString& reason) {
            QMetaObject::invokeMethod(
                this,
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
                this,
                [this, synced = std::move(synced)] {
                    RemoveSuperseded(false);
                    emit Synced(synced);
                },
                Qt::QueuedConnection);
        });
    // Queues the board as it stands now, so the journal gets it even if nothing changes
    // afterwards.
    BoardChanged();
}

QStringList TJournalLink::RestoreOrphan(const QString& root, const TRestoreSteps& steps) {
    std::unique_ptr<TOrphanSession> orphan = TakeOrphan(root);
    if (!orphan) {
        return {};
    }
    QStringList lost;
    // A negative count marks a session that could not be read, so there is nothing to ask about.
    if (orphan->heldImages < 0) {
        lost << QStringLiteral("the session folder %1 cannot be read").arg(orphan->folder);
        RemoveSession(orphan->folder);
        return lost;
    }
    const TRestoreChoice choice = steps.ask(*orphan);
    if (choice == TRestoreChoice::Restore) {
        steps.whileBusy([&] {
            const TRestoredBoard restored = ReadSession(orphan->folder);
            // Comes before Supersede, which posts the board and takes the number of that post.
            steps.rebuild(restored.board);
            lost = restored.lost;
            // The images must be safe in this program's session before the old one goes: a
            // crash in between would lose them both.
            Supersede(std::move(orphan));
        });
    } else if (choice == TRestoreChoice::Discard) {
        // The question is asked once for each session it is answered for.
        RemoveSession(orphan->folder);
    }
    return lost;
}

void TJournalLink::EndSession() {
    if (journal_) {
        journal_->End();
        journal_.reset();
    }
    // Whatever the orphans held was dealt with as this program ended.
    RemoveSuperseded(true);
}

void TJournalLink::Supersede(std::unique_ptr<TOrphanSession> orphan) {
    PostToJournal();
    if (!journal_) {
        RemoveSession(orphan->folder);
        return;
    }
    superseded_.emplace_back(journal_->Posted(), std::move(orphan));
    RemoveSuperseded(false);
}

void TJournalLink::RemoveSuperseded(bool all) {
    // An orphan parked with number 5 stays while 4 is written and goes at 5.
    const std::uint64_t written = journal_ ? journal_->Written() : 0;
    std::erase_if(superseded_, [all, written](const auto& waiting) {
        if (!all && waiting.first > written) {
            return false;
        }
        RemoveSession(waiting.second->folder);
        return true;
    });
}

void TJournalLink::FlushJournal() {
    if (QThread::currentThread() == thread()) {
        PostToJournal();
    }
    if (journal_) {
        journal_->Flush();
    }
}

QString TJournalLink::SessionFolder() const {
    return journal_ ? journal_->Folder() : QString();
}

void TJournalLink::BoardChanged() {
    // A set posting_ means a queued call is already due, and its snapshot will include this change
    // too.
    if (!journal_ || posting_) {
        return;
    }
    posting_ = true;
    QMetaObject::invokeMethod(
        this, [this] { PostToJournal(); }, Qt::QueuedConnection);
}

void TJournalLink::PostToJournal() {
    // After PostNow or a flush has posted early, the queued call finds posting_ cleared and does
    // nothing.
    if (!posting_ || !journal_) {
        return;
    }
    posting_ = false;
    journal_->Post(board_.Snapshot());
}
