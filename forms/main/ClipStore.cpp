// The Clip store: creating, laying out, framing, emptying and freeing the Clips.
#include "controls/ColrBtn.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/Image.h"
#include "platform/PaintBox.h"

#include <QRadioButton>

void TfKestova::FormCreate() {
    addclips = 18;
    ClipCt = 0;
    isz = 139;
    psz = 161;
    gapr = 184;
    cols = 6;
    setAcceptDrops(true);
    zi = 22;
    zp = 11;
    // DrawClips reads the sizes, cols and running tops set above, so they come first; with cols
    // still 0 its row test would divide by zero.
    DrawClips(addclips);
    ubmp = std::make_unique<TBitmap>();
    uFlag = 1;
    pbFlag = 1;
    pbRect = {2, 2, psz - 1, psz - 1};
    ReadOptions();
}

// Appends ad Clips after the existing ones. zi and zp persist between calls as the tops of the
// next row, while the left edges restart, so ClipCt has to be a multiple of cols on entry. The
// first 18 Clips fill three rows and leave zi at 22 + 3 * 184 = 574, where the next batch starts.
void TfKestova::DrawClips(int& ad) {
    const int first = ClipCt;
    const int count = first + ad;
    QWidget* grid = sbMain->Content();
    bmps.resize(count);
    PBs.resize(count, nullptr);
    IMs.resize(count, nullptr);
    isDirtyFlag.resize(count, 0);
    for (int i = first; i < count; ++i) {
        bmps[i] = std::make_unique<TBitmap>();
        PBs[i] = new TPaintBox(grid);
        IMs[i] = new TImage(grid);
        IMs[i]->Proportional = true;
        isDirtyFlag[i] = 0;
    }
    // The 11-pixel lead over frameLeft, like that of zi over zp, is half of psz - isz (161 - 139 =
    // 22), which centres the thumbnail in its frame.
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
        connect(thumbnail, &TImage::MouseEntered, this, &TfKestova::ClipMouseEnter);
        connect(thumbnail, &TImage::ContextMenuRequested, this, &TfKestova::ShowClipPopup);
        thumbnail->show();

        TPaintBox* frame = PBs[i];
        frame->setGeometry(frameLeft, zp, psz, psz);
        frame->brush.Style = TCanvas::BrushStyle::Clear;
        frame->pen.Width = 4;
        frame->pen.Color = clBtnFace;
        frame->OnPaint = [this](TPaintBox& sender, TCanvas& canvas) { FramePaint(sender, canvas); };
        frame->show();
        // The frame covers its thumbnail's whole area, so it goes underneath and the thumbnail
        // gets the mouse.
        frame->lower();
        frame->Tag = i;

        thumbnailLeft += gapr;
        frameLeft += gapr;
        if (j % cols == 0) {
            zi += gapr;
            zp += gapr;
            thumbnailLeft = 19;
            frameLeft = 8;
        }
    }
    for (int i = first; i < count; ++i) {
        EmptyFill(i);
        NameClip(i);
    }
    ClipCt = count;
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
    // New Clips are placed at grid coordinates, so the view goes to the origin meanwhile.
    const int vertical = sbMain->VertPosition();
    const int horizontal = sbMain->HorzPosition();
    sbMain->SetVertPosition(0);
    sbMain->SetHorzPosition(0);
    DrawClips(addclips);
    sbMain->SetVertPosition(vertical);
    sbMain->SetHorzPosition(horizontal);
}

void TfKestova::FramePaint(TPaintBox& /*sender*/, TCanvas& canvas) {
    canvas.Rectangle(pbRect.Left, pbRect.Top, pbRect.Right, pbRect.Bottom);
}

void TfKestova::RefreshFrames() {
    for (int i = 0; i < ClipCt; ++i) {
        PBs[i]->pen.Color = i == pbFlag ? bOut->Color() : clBtnFace;
        PBs[i]->update();
    }
}

void TfKestova::EmptyFill(int index) {
    TImage* thumbnail = IMs[index];
    const TColor emptyColor = bBkg->Color();
    thumbnail->ChangePicture([&](TBitmap& picture) {
        if (picture.Empty()) {
            picture.SetBlank(thumbnail->width(), thumbnail->height());
        }
        // Fill and border colour are the same, so the fill spreads from the top left corner until
        // it meets pixels already in that colour.
        picture.FloodFillBorder(0, 0, emptyColor, emptyColor);
    });
}

void TfKestova::ClearClip(int index) {
    bmps[index]->Clear();
    // Dropping the old picture first makes EmptyFill start from a new blank instead of flooding
    // over the old image.
    IMs[index]->ClearPicture();
    EmptyFill(index);
    NameClip(index);
}

// ClipCt bounds the deletion and drops to 0 with the vectors emptied, so WriteOptions runs when no
// Clip is left to read.
void TfKestova::FormDestroy() {
    for (int i = 0; i < ClipCt; ++i) {
        bmps[i].reset();
        delete PBs[i];
        delete IMs[i];
    }
    bmps.clear();
    PBs.clear();
    IMs.clear();
    ClipCt = 0;
    ubmp.reset();
    WriteOptions();
}
