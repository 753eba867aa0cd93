#pragma once

#include <QObject>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

#include "clips/BoardSnapshot.h"
#include "clips/PictureSlot.h"
#include "platform/image/Bitmap.h"

// The Clips' state without any widget: each Clip's image and unsaved flag, the occupied marks
// Consolidate takes, the single-level undo slot, the number of Clips and the selected one.
//
// Every change of a Clip goes through here, one operation for one command, and reports itself:
// ClipChanged once for each Clip whose picture the operation changed, which the grid repaints
// from, and Changed for anything the session journal keeps.
class TBoard : public QObject {
    Q_OBJECT

  public:
    int Count() const { return ClipCt; }
    int Selected() const { return pbFlag; }
    void Select(int index);

    bool Empty(int index) const { return bmps[index].Empty(); }
    QSize Size(int index) const { return bmps[index].Size(); }
    // Whether the pixels of Clip `index` left memory.
    bool Released(int index) const { return bmps[index].Released(); }
    // What the thumbnail of Clip `index` shows: its picture, or a reduced copy once released.
    const TBitmap& Thumbnail(int index) const { return bmps[index].Thumbnail(); }
    int Dirty(int index) const { return isDirtyFlag[index]; }
    // A saved Clip's flag; its picture stays as it is.
    void SetDirty(int index, int flag);

    // The undo slot: which Clip it restores, the image and the flag that Clip had.
    int UndoIndex() const { return uFlag; }
    void SetUndoIndex(int index);
    bool UndoEmpty() const { return ubmp.Empty(); }
    int UndoDirty() const { return uDirtyFlag; }

    // Paste, Delete and a file dropped alone: the undo slot takes Clip `index` as it is, then
    // the Clip takes `image` (an empty one empties it, keeping the depth it had) and `flag`;
    // without a flag the Clip keeps the one it had.
    void Replace(int index, const TBitmap& image, std::optional<int> flag);
    // Files dropped together: Clip `index` takes `image` and `flag` as Replace gives them, and
    // the undo slot stays as it is.
    void Fill(int index, const TBitmap& image, int flag);
    // Selects the undo slot's Clip and gives it the undo slot's image, in memory or not, as it
    // is, with its flag; an empty undo slot empties the Clip, counted as saved. The undo slot
    // stays, so a second Undo does the same.
    void Undo();
    // Empties every Clip, counted as saved; the undo slot stays. Every Clip reports a change.
    void ClearAll();

    // Marks every Clip holding an image; the marks stay as they are until the next call.
    void MarkOccupied();
    const std::vector<int>& OccupiedMarks() const { return isOccupiedFlag; }
    // Occupancy as it is now, one element per Clip (1 occupied, 0 empty).
    std::vector<int> Occupancy() const;

    // Moves image, flag and occupied mark of Clip `from` to the empty Clip `to`; the undo slot
    // follows its Clip.
    void Move(int from, int to);
    // Adds `count` empty Clips at the end; the Clips there before report nothing.
    void Add(int count);
    // Removes the Clips from `first` on.
    void RemoveFrom(int first);

    // The board as the journal keeps it, and rebuilding the board from one: every Clip of the
    // rebuilt board reports a change.
    TBoardSnapshot Snapshot() const;
    void Rebuild(const TBoardSnapshot& board);

    // The pictures as the pixel budget sees them: Clip `index`'s, and the undo slot's.
    const TPictureSlot& Slot(int index) const { return bmps[index]; }
    const TPictureSlot& UndoSlot() const { return ubmp; }
    // The picture of Clip `index` was just used: it leaves memory after the others.
    void MarkUsed(int index);
    // The pixels of Clip `index`, or of the undo slot, leave memory; their record must be on
    // disk. Clip `index` reports a change, for its thumbnail shows the reduced copy now.
    void ReleasePicture(int index);
    void ReleaseUndoPicture();
    // The pixels of Clip `index` read back from their record; the Clip shows what it showed.
    void ReturnPicture(int index, const TBitmap& pixels);

  signals:
    // What Clip `index` holds changed: another image, none, or its pixels left memory.
    void ClipChanged(int index);
    // Something the session journal keeps changed.
    void Changed();

  private:
    // Clip `index` takes `image` and `flag`, without reporting it.
    void Put(int index, const TBitmap& image, std::optional<int> flag);
    void RememberForUndo(int index);
    void Touch(TPictureSlot& slot);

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
    // When each picture was last used, for the budget's order of release.
    std::uint64_t clock_ = 0;
};
