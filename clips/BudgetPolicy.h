#pragma once

#include <QObject>
#include <QString>
#include <set>

#include "clips/PictureSource.h"
#include "platform/image/Bitmap.h"

class TBoard;
class TJournalLink;

// Which pictures leave memory, and reading them back. Past the pixel budget, the least recently
// used pictures whose record the journal has synced give their pixels up and keep a reduced copy
// for the thumbnail; a command that needs the pixels reads them back from the record.
class TBudgetPolicy : public QObject {
    Q_OBJECT

  public:
    TBudgetPolicy(TBoard& board, const TJournalLink& journal);

    // The memory the pictures may take before some leave it; until it is given, none leaves.
    void KeepWithin(qint64 budgetBytes);
    // The memory the pictures in the Clips and the undo slot take now: pixels shared between
    // Clips, or with the undo slot, count once.
    qint64 ResidentBytes() const;

    // Fetches the picture of Clip `index`: read back from the session folder when it left
    // memory, and from now on the most recently used. Raises the platform error, naming the
    // Clip, when its record cannot be read, and nothing changes then.
    TBitmap FetchPicture(int index);
    // The picture of Clip `index` for another thread to get, without bringing it back.
    TPictureSource Source(int index) const;

    // The board changed, or the records the journal has on disk did: the pictures past the
    // budget leave once the current event is over.
    void Schedule();
    void Synced(const std::set<QString>& records);

  private:
    void KeepWithinBudget();

    TBoard& board_;
    const TJournalLink& journal_;
    qint64 budget_ = -1;
    // The records the journal has on disk, as of its last write.
    std::set<QString> synced_;
    bool due_ = false;
};
