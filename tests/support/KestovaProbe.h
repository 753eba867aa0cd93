#pragma once

#include <vector>

#include "forms/main/Kestova.h"
#include "platform/widgets/Image.h"

// The main window's Clips as a test sees them: read as they are, and changed only through the
// store's public operations, as the commands change them, so the journal hears of every change
// and the grid repaints as it does for the user.
class KestovaProbe {
  public:
    explicit KestovaProbe(TfKestova& window) : w(window) {}

    // The board: the number of Clips, the selection, the undo slot, each Clip's pixels (empty
    // while they are out of memory) and unsaved flag.
    int ClipCt() const { return Board().Count(); }
    int pbFlag() const { return Board().Selected(); }
    int uFlag() const { return Board().UndoIndex(); }
    int uDirtyFlag() const { return Board().UndoDirty(); }
    const TBitmap& bmp(int i) const { return Board().Slot(i).Pixels(); }
    const TBitmap& ubmp() const { return Board().UndoSlot().Pixels(); }
    int Dirty(int i) const { return Board().Dirty(i); }
    std::vector<int> isDirtyFlag() const {
        std::vector<int> flags;
        for (int i = 0; i < ClipCt(); ++i) {
            flags.push_back(Dirty(i));
        }
        return flags;
    }

    // The grid: each Clip's thumbnail and frame.
    TImage* IM(int i) { return w.IMs.at(i); }
    TPaintBox* PB(int i) { return w.PBs.at(i); }
    size_t IMsSize() const { return w.IMs.size(); }
    size_t PBsSize() const { return w.PBs.size(); }

    // Changes, through the board's operations. Selecting or moving the undo slot repaints no
    // frame, as a command does before it refreshes them.
    void Select(int i) { w.clips_.Select(i); }
    void SetUndoIndex(int i) { w.clips_.SetUndoIndex(i); }
    void SetDirty(int i, int flag) { w.clips_.SetDirty(i, flag); }
    // Fills Clip i as files dropped together do: the image and the flag, the undo slot left.
    void Occupy(int i, const TBitmap& image, int dirty) { w.clips_.Fill(i, image, dirty); }

    // The store as a whole: its board, journal link and budget policy.
    TClipStore& Store() { return w.store_; }
    // Waits until the session journal holds the board as it is now.
    void FlushJournal() { w.store_.Journal().FlushJournal(); }
    // Ends the session as the program does when it ends on purpose: the journal stops for good.
    void EndSession() { w.store_.Journal().EndSession(); }
    QString SessionFolder() const { return w.store_.Journal().SessionFolder(); }
    // Whether Clip i's pixels left memory, and the journal record that keeps them then.
    bool Released(int i) const { return Board().Released(i); }
    QString RecordPath(int i) const { return w.store_.Budget().Source(i).record; }

  private:
    const TBoard& Board() const { return w.clips_; }

    TfKestova& w;
};
