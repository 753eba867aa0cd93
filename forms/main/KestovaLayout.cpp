/*
 * Builds the main window's fixed-height control strip, its menu bar and a context menu, and ties
 * them to TfKestova's handlers. Small helpers create or set up one control and pass it through
 * Place, which returns the pointer so that it can go straight into a member. Those members are how
 * the window's other methods and the settings steps reach the controls, so both builders have to
 * run before anything reads an option or pops up the menu. The check boxes start out checked and
 * the first radio button selected.
 */
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "controls/ColrBtn.h"
#include "forms/main/Kestova.h"
#include "platform/widgets/WrappingCheckBox.h"

namespace {

// Keeps the control's own type, so a new QRadioButton or TColrBtn can be assigned to its member
// without a cast. The coordinates are relative to the control's parent.
template <typename Control>
Control* Place(Control* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

// The parent owns the button and deletes it; the returned pointer is for access only.
QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect bounds) {
    auto* button = new QPushButton(caption, parent);
    // Outside a dialog a push button answers Enter only when it is an auto-default button.
    button->setAutoDefault(true);
    return Place(button, bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

// Takes a finished box rather than a caption so that the caller can pass a subclass, as cbShowFull
// does.
QCheckBox* MakeCheckBox(QCheckBox* box, QRect bounds) {
    box->setChecked(true);
    // The captions were measured for the platform's 13-pixel box with a narrow gap; Qt's wider
    // box and gap would cut the longer ones off.
    box->setStyleSheet(QStringLiteral(
        "QCheckBox { spacing: 2px; } QCheckBox::indicator { width: 13px; height: 13px; }"));
    return Place(box, bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, QRect bounds) {
    auto* label = new QLabel(caption, parent);
    // QLabel centres its text vertically by default. Aligned to the top, the text follows the
    // upper edge of its bounds, which the title needs with its tall box.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return Place(label, bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

}  // namespace

// Children sit at fixed pixel positions and do not move with the window. The rightmost, bExit,
// ends at 968 + 67 = 1035, so a narrower strip cuts it off.
void TfKestova::BuildControlPanel(QWidget* client) {
    pCtls = new QFrame(client);
    pCtls->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Leaves room for the lowest child, Panel2, which ends at 53 + 68 = 121. Only the height is
    // fixed; the width is free.
    pCtls->setFixedHeight(129);

    // The box starts 11 pixels above the strip to lift the large title. Label2 overlaps its lower
    // right corner and is created later, so it is drawn on top; both end at x = 229.
    Label1 = MakeLabel(pCtls, QStringLiteral("Vistrel"), {8, -11, 221, 74});
    QFont titleFont(QStringLiteral("Sylfaen"));
    // A size in pixels, like the bounds, so the title does not outgrow its box at another font
    // resolution.
    titleFont.setPixelSize(56);
    Label1->setFont(titleFont);
    Label2 = MakeLabel(pCtls, QStringLiteral("For Images"), {175, 46, 54, 13});

    // Created in tab order, which is the order focus moves in.
    bExit = MakeButton(pCtls, QStringLiteral("E&xit"), {968, 8, 67, 41});
    BView = MakeButton(pCtls, QStringLiteral("Show Full Image"), {240, 8, 97, 41});
    cbShowFull = MakeCheckBox(
        new TWrappingCheckBox(QStringLiteral("Show Full Image with Left Mouse Click"), pCtls),
        {246, 55, 91, 50});
    bClear = MakeButton(pCtls, QStringLiteral("Clear All Clips"), {349, 8, 97, 41});
    bSave = MakeButton(pCtls, QStringLiteral("Save Clips"), {458, 8, 97, 41});
    // Created before cbConf although it stands to the right of it (467 against 349), so Tab goes
    // from bSave to the box that changes what bSave does.
    cbSaveAll =
        MakeCheckBox(new QCheckBox(QStringLiteral("Save All Clips"), pCtls), {467, 68, 79, 17});
    cbConf =
        MakeCheckBox(new QCheckBox(QStringLiteral("Confirm on Clear"), pCtls), {349, 68, 97, 17});
    cbRollOver = MakeCheckBox(new QCheckBox(QStringLiteral("Rollover Clips to Select"), pCtls),
                              {798, 34, 137, 17});
    cbArrowOpt = MakeCheckBox(new QCheckBox(QStringLiteral("Use Arrow Keys to Select"), pCtls),
                              {799, 8, 148, 17});
    bAdd = MakeButton(pCtls, QStringLiteral("Add Clips"), {567, 8, 97, 39});

    // The radio buttons share a panel of their own, which makes them one group; they are wider
    // than the panel and cut off at its right edge.
    Panel2 = Place(new QWidget(pCtls), 583, 53, 68, 68);
    rb6 = Place(new QRadioButton(QStringLiteral("Add 6"), Panel2), 9, 4, 113, 17);
    rb12 = Place(new QRadioButton(QStringLiteral("Add 12"), Panel2), 9, 27, 113, 17);
    rb18 = Place(new QRadioButton(QStringLiteral("Add 18"), Panel2), 8, 50, 113, 17);
    // Exclusive buttons start with none checked, so one has to be chosen here; checking another
    // later clears this one.
    rb6->setChecked(true);

    bCons = MakeButton(pCtls, QStringLiteral("Consolidate"), {676, 8, 97, 39});
    cbTrim =
        MakeCheckBox(new QCheckBox(QStringLiteral("Trim Empty Clips"), pCtls), {676, 68, 97, 17});

    bOut = Place(new TColrBtn(services_.dialogs, pCtls), 798, 57, 66, 28);
    bOut->SetCaption(QStringLiteral("OutLine"));
    bOut->SetColor(clBlack);
    bBkg = Place(new TColrBtn(services_.dialogs, pCtls), 881, 57, 66, 28);
    bBkg->SetCaption(QStringLiteral("Empty Clip"));
    bBkg->SetColor(clBlack);
    Label3 = MakeLabel(pCtls, QStringLiteral("Colors"), {858, 91, 30, 13});

    connect(bExit, &QPushButton::clicked, this, &TfKestova::bExitClick);
    connect(BView, &QPushButton::clicked, this, &TfKestova::BViewClick);
    connect(bClear, &QPushButton::clicked, this, &TfKestova::bClearClick);
    connect(bSave, &QPushButton::clicked, this, &TfKestova::bSaveClick);
    connect(bAdd, &QPushButton::clicked, this, &TfKestova::bAddClick);
    connect(bCons, &QPushButton::clicked, this, &TfKestova::bConsClick);
    // Connected after SetColor above, so setting the initial black cannot run bBkgChanged.
    connect(bBkg, &TColrBtn::OnChanged, this, &TfKestova::bBkgChanged);
}

void TfKestova::BuildMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    SaveAs1 = File1->addAction(QStringLiteral("&Save As..."), this, &TfKestova::SaveAs1Click);
    SaveAll1 = File1->addAction(QStringLiteral("Save &All"), this, &TfKestova::SaveAll1Click);
    Exit1 = File1->addAction(QStringLiteral("E&xit"), this, &TfKestova::Exit1Click);
    // Runs just before the menu appears, so both save entries are enabled or disabled by whether
    // any Clip is occupied at that moment.
    connect(File1, &QMenu::aboutToShow, this, &TfKestova::File1Click);

    Edit1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    Copy1 = Edit1->addAction(QStringLiteral("&Copy"), this, &TfKestova::Copy1Click);
    Paste1 = Edit1->addAction(QStringLiteral("&Paste"), this, &TfKestova::Paste1Click);
    Undo1 = Edit1->addAction(QStringLiteral("&Undo"), this, &TfKestova::Undo1Click);
    ShowFullImage1 =
        Edit1->addAction(QStringLiteral("&Show Full Image"), this, &TfKestova::ShowFullImage1Click);
    connect(Edit1, &QMenu::aboutToShow, this, &TfKestova::Edit1Click);
    // A shortcut can be pressed without the menu ever opening, in which case aboutToShow has not
    // brought the action's enabled state up to date. Edit1Click is therefore handed over here as
    // well.
    AddMenuShortcut(Copy1, QKeySequence(Qt::CTRL | Qt::Key_C),
                    WhenEnabled(Copy1, &TfKestova::Edit1Click));
    // The keys call PasteByKeys, whereas the menu entry calls Paste1Click, so a change to one path
    // does not reach the other.
    AddMenuShortcut(Paste1, QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteByKeys(); });
    AddMenuShortcut(Undo1, QKeySequence(Qt::CTRL | Qt::Key_Z),
                    WhenEnabled(Undo1, &TfKestova::Edit1Click));
    AddMenuShortcut(ShowFullImage1, QKeySequence(Qt::Key_F1),
                    WhenEnabled(ShowFullImage1, &TfKestova::Edit1Click));

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    About1 = Help1->addAction(QStringLiteral("&About"), this, &TfKestova::About1Click);
    Help2 = Help1->addAction(QStringLiteral("H&elp"), this, &TfKestova::Help2Click);

    // Not part of the menu bar: ShowClipPopup opens it at the mouse position. Its Paste shares
    // Paste1Click with the Edit menu, while the other two entries have handlers of their own.
    IMPop = new QMenu(this);
    Copy6 = IMPop->addAction(QStringLiteral("Copy"), this, &TfKestova::Copy6Click);
    Paste6 = IMPop->addAction(QStringLiteral("Paste"), this, &TfKestova::Paste1Click);
    ShowFullImage2 =
        IMPop->addAction(QStringLiteral("Show Full Image"), this, &TfKestova::ShowFullImage2Click);
    connect(IMPop, &QMenu::aboutToShow, this, &TfKestova::IMPopPopup);

    // SaveAs1Click and SaveAll1Click run this same dialog, so these settings serve both. The
    // filter alternates captions and patterns, split by "|", and patterns within one entry are
    // split by ";".
    SavePictureDialog1.defaultExt = QStringLiteral("*.jpg");
    SavePictureDialog1.filter = QStringLiteral(
        "All (*.jpg;*.bmp)|*.jpg;*.bmp|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
}
