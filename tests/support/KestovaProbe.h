#pragma once

#include <vector>

#include "forms/main/Kestova.h"
#include "platform/Image.h"

// Read and write access to the main window's Clip store, for tests.
class KestovaProbe {
  public:
    explicit KestovaProbe(TfKestova& window) : w(window) {}

    int ClipCt() const { return w.ClipCt; }
    int& pbFlag() { return w.pbFlag; }
    int& uFlag() { return w.uFlag; }
    int uDirtyFlag() const { return w.uDirtyFlag; }
    int zi() const { return w.zi; }
    int zp() const { return w.zp; }
    int addclips() const { return w.addclips; }
    TRect pbRect() const { return w.pbRect; }
    TBitmap& bmp(int i) { return *w.bmps.at(i); }
    TBitmap& ubmp() { return *w.ubmp; }
    TImage* IM(int i) { return w.IMs.at(i); }
    TPaintBox* PB(int i) { return w.PBs.at(i); }
    std::vector<int>& isDirtyFlag() { return w.isDirtyFlag; }
    size_t bmpsSize() const { return w.bmps.size(); }
    size_t IMsSize() const { return w.IMs.size(); }
    size_t PBsSize() const { return w.PBs.size(); }

    // Fills Clip i as the filling commands do: the image, a thumbnail showing it, the flag.
    void Occupy(int i, const TBitmap& image, int dirty) {
        w.bmps.at(i)->Assign(image);
        w.IMs.at(i)->SetPicture(image);
        w.isDirtyFlag.at(i) = dirty;
    }

  private:
    TfKestova& w;
};
