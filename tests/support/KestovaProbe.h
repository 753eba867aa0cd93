#pragma once

#include <vector>

#include "forms/main/Kestova.h"
#include "platform/widgets/Image.h"

// Read and write access to the main window's Clip store, for tests.
class KestovaProbe {
  public:
    explicit KestovaProbe(TfKestova& window) : w(window) {}

    int ClipCt() const { return w.clips_.ClipCt; }
    int& pbFlag() { return w.clips_.pbFlag; }
    int& uFlag() { return w.clips_.uFlag; }
    int uDirtyFlag() const { return w.clips_.uDirtyFlag; }
    int zi() const { return w.zi; }
    int zp() const { return w.zp; }
    int addclips() const { return w.addclips; }
    TRect pbRect() const { return w.pbRect; }
    TBitmap& bmp(int i) { return w.clips_.bmps.at(i).Pixels(); }
    TBitmap& ubmp() { return w.clips_.ubmp.Pixels(); }
    TImage* IM(int i) { return w.IMs.at(i); }
    TPaintBox* PB(int i) { return w.PBs.at(i); }
    std::vector<int>& isDirtyFlag() { return w.clips_.isDirtyFlag; }
    size_t bmpsSize() const { return w.clips_.bmps.size(); }
    size_t IMsSize() const { return w.IMs.size(); }
    size_t PBsSize() const { return w.PBs.size(); }
    // Waits until the session journal holds the board as it is now.
    void FlushJournal() { w.clips_.FlushJournal(); }
    // Ends the session as the program does when it ends on purpose: the journal stops for good.
    void EndSession() { w.clips_.EndSession(); }
    QString JournalFolder() const { return w.clips_.JournalFolder(); }
    // Whether Clip i's pixels left memory, and the journal record that keeps them then.
    bool Released(int i) const { return w.clips_.Released(i); }
    QString RecordPath(int i) const { return w.clips_.Source(i).record; }

    // Fills Clip i as the filling commands do: the image, a thumbnail showing it, the flag.
    void Occupy(int i, const TBitmap& image, int dirty) {
        w.clips_.Load(i, image);
        w.clips_.SetDirty(i, dirty);
        w.IMs.at(i)->SetPicture(image);
    }

  private:
    TfKestova& w;
};
