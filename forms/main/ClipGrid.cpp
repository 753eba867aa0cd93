// The grid of Clips: creating, laying out, framing, emptying and freeing them.
#include "clips/ClipLimit.h"
#include "clips/PixelBudgetSize.h"
#include "clips/SessionFolders.h"
#include "controls/ColrBtn.h"
#include "forms/main/GridUpdatesHeld.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PaintBox.h"

#include <QRadioButton>

namespace {

// Every empty Clip shows the same blank: thousands of Clips share one picture, not one each.
const TBitmap& Blank(int width, int height, TColor color) {
    // The picture is repainted only when the size or colour differs from the last call, so a batch
    // of equal Clips paints it once.
    static TBitmap blank;
    static TColor filled = 0;
    if (blank.Width() != width || blank.Height() != height || filled != color) {
        blank.SetBlank(width, height);
        blank.FillRect(QRect(0, 0, width, height), color);
        filled = color;
    }
    return blank;
}

}  // namespace

void TfKestova::FormCreate() {
    // DrawClips reads these numbers, so they are set first. They centre each thumbnail in its
    // frame with 11 pixels on every side: 19 - 8 across, 22 - 11 down, and 161 - 139 = 22 for both
    // sides together.
    addclips = 18;
    isz = 139;
    psz = 161;
    gapr = 184;
    cols = 6;
    setAcceptDrops(true);
    zi = 22;
    zp = 11;
    // Every change of a Clip, whatever the command, reaches its thumbnail this one way.
    connect(&clips_, &TBoard::ClipChanged, this, &TfKestova::ShowClip);
    DrawClips(addclips);
    // Indexes count from 0, so this is the second Clip of the top row; it exists only after
    // DrawClips.
    clips_.SetUndoIndex(1);
    clips_.Select(1);
    // Every frame draws this same rectangle in its own coordinates, from 2 to 160 for a psz of
    // 161.
    pbRect = {2, 2, psz - 1, psz - 1};
    ReadOptions();
    store_.Journal().KeepJournal(SessionsRoot(),
                                 [this](const QString& reason) { WarnUnprotected(reason); });
    store_.Budget().KeepWithin(PixelBudgetBytes());
}

// Appends ad Clips after the existing ones, keeping PBs, IMs and clips_ the same length so that
// one index serves all three. Each call starts at the left edge on the row held in zi and zp, so
// ad must be a multiple of cols; a part-filled row would be overlapped by the next batch.
void TfKestova::DrawClips(int ad) {
    const int first = clips_.Count();
    const int count = first + ad;
    QWidget* grid = sbMain->Content();
    const TGridUpdatesHeld held(grid);
    PBs.resize(count, nullptr);
    IMs.resize(count, nullptr);
    clips_.Add(ad);
    for (int i = first; i < count; ++i) {
        PBs[i] = new TPaintBox(grid);
        IMs[i] = new TImage(grid);
        IMs[i]->Proportional = true;
    }
    int thumbnailLeft = 19;
    int frameLeft = 8;
    for (int i = first; i < count; ++i) {
        const int j = i + 1;
        TImage* thumbnail = IMs[i];
        thumbnail->setGeometry(thumbnailLeft, zi, isz, isz);
        thumbnail->Stretch = true;
        thumbnail->Tag = i;
        connect(thumbnail, &TImage::Clicked, this, &TfKestova::ClipClick);
        connect(thumbnail, &TImage::MouseDown, this, &TfKestova::ClipMouseDown);
        connect(thumbnail, &TImage::DragRequested, this, &TfKestova::ClipDragRequested);
        connect(thumbnail, &TImage::MouseEntered, this, &TfKestova::ClipMouseEnter);
        connect(thumbnail, &TImage::ContextMenuRequested, this, &TfKestova::ShowClipPopup);
        thumbnail->show();

        TPaintBox* frame = PBs[i];
        frame->setGeometry(frameLeft, zp, psz, psz);
        // With no fill, only the outline is drawn; in the button-face colour it stays
        // inconspicuous until RefreshFrames colours it.
        frame->brush.Style = TCanvas::BrushStyle::Clear;
        frame->pen.Width = 4;
        frame->pen.Color = clBtnFace;
        frame->OnPaint = [this](TPaintBox& sender, TCanvas& canvas) { FramePaint(sender, canvas); };
        frame->show();
        // The frame covers the thumbnail's whole area, so it goes to the back to leave the
        // thumbnail visible and open to the mouse.
        frame->lower();
        frame->Tag = i;

        thumbnailLeft += gapr;
        frameLeft += gapr;
        // j counts from 1, so the row ends after Clips 5, 11 and 17. After the first 18, zi is 22
        // + 3 * 184 = 574, where the next batch begins.
        if (j % cols == 0) {
            zi += gapr;
            zp += gapr;
            thumbnailLeft = 19;
            frameLeft = 8;
        }
    }
    // EmptyFill takes the blank's size from the thumbnail, so the geometry has to be set by now.
    for (int i = first; i < count; ++i) {
        EmptyFill(i);
        NameClip(i);
    }
    sbMain->FitContent();
}

void TfKestova::bAddClick() {
    if (rb6->isChecked()) {
        addclips = 6;
    }
    if (rb12->isChecked()) {
        addclips = 12;
    }
    if (rb18->isChecked()) {
        addclips = 18;
    }
    // Reaching the limit exactly is allowed; beyond it nothing is added.
    if (clips_.Count() + addclips > kMaxClipCount) {
        services_.dialogs.ShowMessageBox(
            {QStringLiteral("Vistrel holds at most %1 Clips: %2 more do not fit beside the %3 "
                            "there are.")
                 .arg(kMaxClipCount)
                 .arg(addclips)
                 .arg(clips_.Count()),
             QStringLiteral("Vistrel"), Dialogs::Buttons::OK, Dialogs::Icon::Information});
        return;
    }
    GrowGrid(addclips);
}

void TfKestova::GrowGrid(int ad) {
    // New Clips are placed at grid coordinates, so the view goes to the origin meanwhile.
    const int vertical = sbMain->VertPosition();
    const int horizontal = sbMain->HorzPosition();
    sbMain->SetVertPosition(0);
    sbMain->SetHorzPosition(0);
    DrawClips(ad);
    // The grid has only grown, so the old position can still be reached.
    sbMain->SetVertPosition(vertical);
    sbMain->SetHorzPosition(horizontal);
}

void TfKestova::FramePaint(TPaintBox& /*sender*/, TCanvas& canvas) {
    canvas.Rectangle(pbRect.Left, pbRect.Top, pbRect.Right, pbRect.Bottom);
}

// Goes through all frames, so the caller need not know which Clip was selected before.
void TfKestova::RefreshFrames() {
    for (int i = 0; i < clips_.Count(); ++i) {
        PBs[i]->pen.Color = i == clips_.Selected() ? bOut->Color() : clBtnFace;
        PBs[i]->update();
    }
}

// A thumbnail without a picture gets the shared blank; one that has a picture is recoloured in
// place, filling from its top left corner.
void TfKestova::EmptyFill(int index) {
    TImage* thumbnail = IMs[index];
    const TColor emptyColor = bBkg->Color();
    if (thumbnail->Picture().Empty()) {
        thumbnail->SetPicture(Blank(thumbnail->width(), thumbnail->height(), emptyColor));
        return;
    }
    thumbnail->ChangePicture(
        [&](TBitmap& picture) { picture.FloodFillBorder(0, 0, emptyColor, emptyColor); });
}

void TfKestova::ShowClip(int index) {
    if (clips_.Empty(index)) {
        // Clearing first sends EmptyFill down its shared-blank path; otherwise it would fill over
        // the old image.
        IMs[index]->ClearPicture();
        EmptyFill(index);
    } else {
        IMs[index]->SetStandIn(clips_.Thumbnail(index), clips_.Size(index));
    }
    NameClip(index);
}

// The widgets are also children of the grid, but deleting a child removes it from its parent, so
// Qt does not free it again. Clearing the lists leaves no dangling pointers behind.
void TfKestova::FormDestroy() {
    for (int i = 0; i < clips_.Count(); ++i) {
        delete PBs[i];
        delete IMs[i];
    }
    PBs.clear();
    IMs.clear();
    WriteOptions();
}
