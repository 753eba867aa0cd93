#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <set>

#include "clips/BoardSnapshot.h"
#include "clips/DurableFolder.h"
#include "clips/ImageRecord.h"
#include "clips/SessionFolders.h"

// Writes boards into this program's session folder, made at the first write. An image is
// written once, under a name of its own, however often it moves between Clips or into the undo
// slot; the board record, written after the images it names, switches from one whole board to
// the next in a single rename, so an emptied or moved Clip never comes back from an older one.
class TSessionWriter {
  public:
    explicit TSessionWriter(QString root) : root_(std::move(root)) {}

    // Writes `board`; gives up between images once `cancel` is set; the images written once
    // `late` says so are stored, not deflated. The records the board now on disk names, every
    // one synced (none when cancelled).
    std::set<QString> Write(const TBoardSnapshot& board, const std::atomic<bool>& cancel,
                            const TLate& late = nullptr);
    // Removes the session folder; the next write makes a new one.
    void Remove();

    // Whether a record the board on disk names was stored in a hurry, not deflated.
    bool AnyStored() const { return !stored_.empty(); }
    // Rewrites one such record deflated, by the same rule as any record: whole under a
    // temporary name, then renamed over the stored one, so a crash meanwhile loses nothing.
    // Gives up, leaving the stored record in place, as soon as `interrupted` says so.
    void CompactOne(const std::function<bool()>& interrupted);

    // The session folder; empty before the first write.
    QString Folder() const { return folder_ ? folder_->Path() : QString(); }

    // See TDurableFolder::beforeOperation.
    std::function<void()> beforeOperation;

  private:
    void EnsureSession();
    bool WriteImage(const TBitmap& image, const QString& name, const TLate& late);

    QString root_;
    std::unique_ptr<TSessionLock> lock_;
    std::unique_ptr<TDurableFolder> folder_;
    // The image records on disk, renamed into place.
    std::set<QString> written_;
    // Those of them stored in a hurry, to be deflated once the journal is idle.
    std::set<QString> stored_;
};

// The name of the record that keeps `image`: pixels shared between Clips share one record.
QString ImageRecordName(const TBitmap& image);

extern const QString kBoardRecordName;
