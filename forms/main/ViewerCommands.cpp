// Showing the selected Clip in the viewer.
#include <cmath>

#include "forms/main/Kestova.h"
#include "forms/viewer/KVViewer.h"
#include "platform/desktop/BusyCursor.h"
#include "platform/desktop/Screen.h"
#include "platform/image/BitmapDraw.h"

namespace {

// Rounds half to even, as the captions' percentages are rounded.
int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// The size a picture too large for the work area is reduced to, and the percentage its
// caption tells.
struct Reduction {
    int width = 0;
    int height = 0;
    int percentage = 0;
};

// The allowances for the caption bar and borders go into both ratios, so a side that only
// overflows through them is still reduced. Equal ratios count as width-limited.
Reduction ReduceToWorkArea(int W, int H, const QSize& workArea, int capH, int b2) {
    const int WAW = workArea.width();
    const int WAH = workArea.height();
    const double rw = WAW * 0.8 / (W + b2);
    const double rh = WAH * 0.8 / (H + capH);
    Reduction r;
    if (rw > rh) {
        // Height-limited: the caption tells how much was taken off.
        r.height = Round(WAH * 0.8);
        r.width = Round(W * rh);
        r.percentage = 100 - Round(static_cast<double>(r.height) / H * 100);
    } else {
        // Width-limited: the caption tells the scale itself.
        r.width = Round(WAW * 0.8);
        r.height = Round(H * rw);
        r.percentage = Round(static_cast<double>(r.width) / W * 100);
    }
    if (H - WAH == W - WAW) {
        r.width = Round(WAW * 0.8);
        r.height = Round(WAH * 0.8);
        r.percentage = 20;
    }
    return r;
}

}  // namespace

void TfKestova::BViewClick() {
    if (clips_.Empty(clips_.Selected())) {
        return;
    }
    const TBitmap clip = ClipPicture(clips_.Selected());
    viewedClip_ = clips_.Selected();
    const Screen& screen = services_.screen;
    const int capH = screen.CaptionHeight() + screen.BorderWidth();
    const int b2 = 2 * screen.BorderWidth();
    const QSize workArea = screen.WorkArea().size();
    KViewer->setWindowTitle(QStringLiteral("Clip Viewer"));
    if (clip.Width() + b2 <= workArea.width() && clip.Height() + capH <= workArea.height()) {
        KViewer->AssignPicture(clip);
    } else {
        const Reduction r = ReduceToWorkArea(clip.Width(), clip.Height(), workArea, capH, b2);
        const TBusyCursor busy;
        const TBitmap reduced = StretchedBitmap(clip, r.width, r.height);
        KViewer->setWindowTitle(QStringLiteral("Clip Viewer - %1%").arg(r.percentage));
        KViewer->AssignPicture(reduced);
    }
    KViewer->Show();
}

void TfKestova::ShowFullImage1Click() {
    BViewClick();
}

void TfKestova::ShowFullImage2Click() {
    BViewClick();
}
