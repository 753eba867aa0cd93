/*
 * Exercises the editing commands of the main window (paste, copy, delete, undo, clear all and the
 * empty-Clip colour) through key presses, clicks and direct handler calls, then reads the results
 * through Probe(). The system clipboard carries images into and out of the window, so a test that
 * must prove where a pasted image came from clears it first. Dialogs are scripted: answers and
 * colours are queued before the click that uses them, and the messages shown pile up in
 * dialogs.messages. Several tests lean on the single undo slot, whose Clip index, uFlag(), and
 * former image, ubmp(), change with a paste or a delete that does something.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include "controls/ColrBtn.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PaintBox.h"
#include "support/MainWindowFixture.h"
#include "support/PngBuilder.h"

namespace {

// One solid colour fills the image, so a single pixel stands for the whole of it. RGB32 pixels
// read back opaque, which lets them compare equal to qRgb() values.
QImage Filled(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class Editing : public MainWindowFixture {
  protected:
    void SetUp() override {
        // The base SetUp must run first, since it creates the window that the next line uses.
        MainWindowFixture::SetUp();
        Window().cbRollOver->setChecked(false);
    }

    void Select(int index) { Probe().Select(index); }

    // Pastes an image of the given colour into Clip `index` the way the user does.
    void PasteInto(int index, QColor color, QSize size = {40, 30}) {
        // The clipboard is filled before the key press, because the paste takes whatever it holds
        // at that moment. The image stays there afterwards, which later steps of some tests rely
        // on.
        QGuiApplication::clipboard()->setImage(Filled(size.width(), size.height(), color));
        Select(index);
        PressKey(Qt::Key_V, Qt::ControlModifier);
    }

    QRgb ClipPixel(int index) { return Probe().bmp(index).Image().pixel(0, 0); }
    // The thumbnail is checked apart from the Clip's own image because the two can differ: a saved
    // Clip's thumbnail can be flooded with the empty colour while its image stays.
    QRgb ThumbnailPixel(int index) { return Probe().IM(index)->Picture().Image().pixel(0, 0); }
    // 1 marks an image not yet saved; 0 stands for a saved image as well as for an empty Clip.
    int Flag(int index) { return Probe().isDirtyFlag()[index]; }
};

}  // namespace

TEST_F(Editing, PasteFillsTheSelectedClipWithA32BitCopyAndMarksItUnsaved) {
    PasteInto(4, Qt::red, {50, 20});
    KestovaProbe p = Probe();
    EXPECT_EQ(p.bmp(4).Width(), 50);
    EXPECT_EQ(p.bmp(4).PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(ClipPixel(4), qRgb(255, 0, 0));
    // The 50 x 20 image is scaled to the thumbnail width of 139 and keeps its proportions: 139 *
    // 20 / 50 = 55.6, cut down to 55. It is drawn from the top left corner, not centred.
    EXPECT_EQ(p.IM(4)->DrawnRect(), QRect(0, 0, 139, 55));
    EXPECT_EQ(Flag(4), 1);
    // The undo slot names the Clip just changed, and its image is empty because Clip 4 held
    // nothing before the paste.
    EXPECT_EQ(p.uFlag(), 4);
    EXPECT_TRUE(p.ubmp().Empty());
}

TEST_F(Editing, APictureWithTransparencyPastesAsItLooksOnWhite) {
    QImage logo(2, 1, QImage::Format_ARGB32);
    // A fully transparent pixel that still carries red: dropping the alpha alone would paste it
    // red, while blending onto white gives 255, 255, 255. The opaque black pixel beside it must
    // stay black.
    logo.setPixel(0, 0, qRgba(255, 0, 0, 0));
    logo.setPixel(1, 0, qRgba(0, 0, 0, 255));
    QGuiApplication::clipboard()->setImage(logo);
    // Nothing was selected beforehand, so the paste lands in Clip 1, the one a new window starts
    // on.
    PressKey(Qt::Key_V, Qt::ControlModifier);
    const QImage pasted = Probe().bmp(1).Image();
    EXPECT_EQ(pasted.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(pasted.pixel(1, 0), qRgb(0, 0, 0));
}

TEST_F(Editing, CopyThenPasteElsewhereGivesIndependentCopies) {
    PasteInto(1, Qt::green);
    // PasteInto left the green image on the clipboard. Without this clear, the paste into Clip 7
    // would succeed even if Ctrl+C did nothing.
    QGuiApplication::clipboard()->clear();
    Select(1);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    Select(7);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ClipPixel(7), qRgb(0, 255, 0));
    // Emptying the source after the paste shows that Clip 7 does not depend on Clip 1's image.
    Select(1);
    PressKey(Qt::Key_Delete);
    EXPECT_TRUE(Probe().bmp(1).Empty());
    EXPECT_EQ(ClipPixel(7), qRgb(0, 255, 0));
}

TEST_F(Editing, CopyOffersPngBytesBesideQtsImage) {
    PasteInto(2, Qt::blue, {7, 5});
    // Removes the image left by the paste, so that what is read below can only come from
    // Copy1Click.
    QGuiApplication::clipboard()->clear();
    Select(2);
    Window().Copy1Click();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(png.size(), QSize(7, 5));
    // The last pixel of the 7 x 5 image, so a cut-off or shifted picture would show here.
    EXPECT_EQ(png.pixel(6, 4), qRgb(0, 0, 255));
    EXPECT_TRUE(data->hasImage());
}

namespace {

// What Undo gives back after a change to a Clip that held `before` with flag `flagBefore`.
struct UndoCase {
    const char* name;
    bool occupiedBefore;
    // Applied only when the Clip was occupied, but compared after Undo in every case, so a case
    // with an empty Clip must give 0.
    int flagBefore;
    // True presses Delete on Clip 4; false pastes a cyan image over it.
    bool deleteInsteadOfPaste;
};

class UndoAfterAChange : public Editing, public ::testing::WithParamInterface<UndoCase> {};

// Brings Clip 4 into the state the case describes, changes it once, then undoes the change twice.
// Both rounds must give the same image, thumbnail and flag.
TEST_P(UndoAfterAChange, RestoresTheImageAndItsUnsavedFlag) {
    const UndoCase& c = GetParam();
    if (c.occupiedBefore) {
        PasteInto(4, Qt::yellow);
        // Pasting has just set the flag to 1, so the saved cases can get their 0 only after it.
        Probe().SetDirty(4, c.flagBefore);
    }
    if (c.deleteInsteadOfPaste) {
        Select(4);
        PressKey(Qt::Key_Delete);
    } else {
        PasteInto(4, Qt::cyan);
    }
    // Moves the selection and the scroll position away from Clip 4, so that the checks on pbFlag()
    // and the frame colour prove that Undo itself selects the Clip again.
    Select(9);
    Window().sbMain->SetVertPosition(0);
    for (int time = 0; time < 2; ++time) {  // a second Undo gives the same result
        // Undo restores from the slot and does not swap with it: after yellow was replaced by
        // cyan, the first and the second Ctrl+Z both give yellow.
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Probe().pbFlag(), 4);
        EXPECT_EQ(Probe().PB(4)->pen.Color, Window().bOut->Color());
        EXPECT_EQ(Flag(4), c.flagBefore);
        // Stops the test on a mismatch, because the pixel checks below need an image to read.
        ASSERT_EQ(Probe().bmp(4).Empty(), !c.occupiedBefore);
        if (c.occupiedBefore) {
            EXPECT_EQ(ClipPixel(4), qRgb(255, 255, 0));
            EXPECT_EQ(ThumbnailPixel(4), qRgb(255, 255, 0));
        } else {
            EXPECT_EQ(ThumbnailPixel(4), qRgb(0, 0, 0));
        }
    }
}

// Delete on an empty Clip is not among the cases because it leaves the undo slot alone; a separate
// test covers it. The case names become parts of test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, UndoAfterAChange,
                         ::testing::Values(UndoCase{"PasteIntoEmpty", false, 0, false},
                                           UndoCase{"PasteOverUnsaved", true, 1, false},
                                           UndoCase{"PasteOverSaved", true, 0, false},
                                           UndoCase{"DeleteUnsaved", true, 1, true},
                                           UndoCase{"DeleteSaved", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(Editing, UndoBeforeAnyChangeClearsClipOne) {
    TBitmap blank;
    blank.SetBlank(5, 5);
    // Fills Clip 1 directly instead of pasting, so the undo slot keeps its initial state: Clip 1,
    // no image, flag 0. Undo therefore empties Clip 1 although another Clip is selected.
    Probe().Occupy(1, blank, 1);
    Select(6);
    Window().Undo1Click();
    EXPECT_EQ(Probe().pbFlag(), 1);
    EXPECT_TRUE(Probe().bmp(1).Empty());
    EXPECT_EQ(Flag(1), 0);
    EXPECT_EQ(ThumbnailPixel(1), qRgb(0, 0, 0));
}

TEST_F(Editing, DeleteWithAnyModifierClearsAndDeleteOnEmptyChangesNothing) {
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        // Each round needs a new image, since the Delete of the round before emptied the Clip.
        PasteInto(3, Qt::red);
        PressKey(Qt::Key_Delete, modifiers);
        EXPECT_TRUE(Probe().bmp(3).Empty());
        EXPECT_EQ(ThumbnailPixel(3), qRgb(0, 0, 0));
        EXPECT_EQ(Flag(3), 0);
    }
    PasteInto(8, Qt::red);
    Select(2);
    PressKey(Qt::Key_Delete);  // empty: the undo slot still names the paste into 8
    EXPECT_EQ(Probe().uFlag(), 8);
}

TEST_F(Editing, ClearAllAsksOnlyWhenSomethingIsThereAndKeepsTheUndoSlot) {
    // With no Clip occupied the click shows no box, so no answer has to be queued.
    Window().bClear->click();
    EXPECT_TRUE(dialogs.messages.empty());

    PasteInto(0, Qt::red);
    PasteInto(5, Qt::green);
    dialogs.answers = {Dialogs::Answer::Cancel};
    Window().bClear->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Clear all Clips?"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Confirm Clear of all Images"));
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::OKCancel);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::None);
    EXPECT_FALSE(Probe().bmp(5).Empty());
    // A box closed without a choice must count as a refusal, just like Cancel.
    dialogs.answers = {Dialogs::Answer::None};
    Window().bClear->click();
    EXPECT_FALSE(Probe().bmp(5).Empty()) << "a box ended unanswered cleared the Clips";

    dialogs.answers = {Dialogs::Answer::OK};
    Window().bClear->click();
    for (int i = 0; i < 18; ++i) {
        EXPECT_TRUE(Probe().bmp(i).Empty()) << i;
        EXPECT_EQ(Flag(i), 0) << i;
    }
    // The last paste went into Clip 5 and Clear All does not write the undo slot, so the slot
    // still names 5.
    EXPECT_EQ(Probe().uFlag(), 5);

    PasteInto(2, Qt::red);
    Window().cbConf->setChecked(false);
    Window().bClear->click();
    EXPECT_TRUE(Probe().bmp(2).Empty());
    // The messages were never cleared: Cancel, unanswered and OK make three. The clear with cbConf
    // unchecked adds none.
    EXPECT_EQ(dialogs.messages.size(), 3u);
}

TEST_F(Editing, ShortcutsOfDisabledItemsDoNothing) {
    TfKestova& w = Window();
    // Text alone gives Paste nothing to use, and the empty Clip 3 gives Copy nothing to take.
    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    Select(3);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(w.Paste1->isEnabled());
    EXPECT_TRUE(Probe().bmp(3).Empty());
    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(w.Copy1->isEnabled());
    EXPECT_FALSE(w.ShowFullImage1->isEnabled());
    // A Copy that ran on the empty Clip would have replaced this text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("only text"));

    PasteInto(3, Qt::red);
    w.Edit1Click();
    EXPECT_TRUE(w.Paste1->isEnabled());
    EXPECT_TRUE(w.Copy1->isEnabled());
    EXPECT_TRUE(w.ShowFullImage1->isEnabled());
    EXPECT_TRUE(w.Undo1->isEnabled());
}

TEST_F(Editing, MenuKeysWorkWhileTheMenuBarKeepsTheFocus) {
    TfKestova& w = Window();
    Select(4);
    // A menu opened from the keyboard and closed with Escape leaves the focus on the menu bar,
    // where the Edit menu's items match their keys as well as the window does.
    PressKey(Qt::Key_E, Qt::AltModifier);
    // The menu opens and closes through the event loop, so both states are waited for instead of
    // checked at once.
    QTRY_VERIFY(w.Edit1->isVisible());
    QTest::keyClick(w.Edit1, Qt::Key_Escape);
    QTRY_VERIFY(!w.Edit1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w.menuBar());
    // Qt hands such a key, as ambiguous, to the window's shortcut and the item in turn: a
    // command runs whichever of the two has it.
    for (const QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        // A new colour each time makes a lost key visible: if only one of the two receivers ran
        // the command, some round would leave the colour of the round before.
        QGuiApplication::clipboard()->setImage(Filled(40, 30, color));
        PressKey(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ClipPixel(4), color.rgb()) << color.name().toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), w.menuBar());
    // The last paste put blue over green, so the slot holds green. The Delete then stores that
    // green again, and the second Undo brings it back.
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ClipPixel(4), QColor(Qt::green).rgb());
    PressKey(Qt::Key_Delete);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ClipPixel(4), QColor(Qt::green).rgb());
}

TEST_F(Editing, PopupEnablesItsItemsForTheClipRightClicked) {
    TfKestova& w = Window();
    PasteInto(3, Qt::red);
    Select(3);
    // Clip 3 is selected and holds an image, while Clip 10 is empty. Copy must come out disabled,
    // which shows that the right press selects Clip 10 before the items are set; Paste stays
    // enabled by the image still on the clipboard.
    QTest::mousePress(Probe().IM(10), Qt::RightButton);
    EXPECT_EQ(Probe().pbFlag(), 10);
    QTRY_VERIFY(w.IMPop->isVisible());
    EXPECT_FALSE(w.Copy6->isEnabled());
    EXPECT_FALSE(w.ShowFullImage2->isEnabled());
    EXPECT_TRUE(w.Paste6->isEnabled());
    w.IMPop->hide();
}

TEST_F(Editing, EmptyClipColourRepaintsTheClipsWithoutUnsavedImages) {
    PasteInto(2, Qt::red);    // unsaved
    PasteInto(6, Qt::green);  // saved below
    Probe().SetDirty(6, 0);
    // Cancelling keeps the colour but the repaint still takes place, which is why the saved Clip 6
    // turns black below.
    dialogs.colors = {std::nullopt};  // cancelled: the colour stays black
    QTest::mouseClick(Window().bBkg, Qt::LeftButton);
    EXPECT_EQ(ThumbnailPixel(2), qRgb(255, 0, 0));
    EXPECT_EQ(ThumbnailPixel(6), qRgb(0, 0, 0));  // flooded, as a saved Clip is
    EXPECT_EQ(ClipPixel(6), qRgb(0, 255, 0));     // while the image itself stays

    dialogs.colors = {RGBToColor(0, 0, 255)};
    QTest::mouseClick(Window().bBkg, Qt::LeftButton);
    EXPECT_EQ(ThumbnailPixel(0), qRgb(0, 0, 255));
    EXPECT_EQ(ThumbnailPixel(2), qRgb(255, 0, 0));
}

namespace {

// A PNG whose header claims the given size, followed by an empty pixel chunk.
QByteArray PngClaiming(quint32 width, quint32 height) {
    // The signature and chunks are well formed, so the size can be read from the header, but there
    // is no pixel data and decoding must fail.
    return QByteArray::fromHex("89504E470D0A1A0A") +
           Chunk("IHDR", PngHeader(width, height, "0802")) + Chunk("IDAT", {}) + Chunk("IEND", {});
}

}  // namespace

TEST_F(Editing, ImagesTheClipboardCannotDeliverAreRefusedAndChangeNothing) {
    PasteInto(4, Qt::red);
    std::vector<QString> errors;
    // Three ways to fail: bytes that are no PNG, a size beyond the limit, and an acceptable size
    // without pixels. The checks on errors[0] to errors[2] follow this order.
    for (const QByteArray& offered :
         {QByteArray("not a png at all"), PngClaiming(100000, 100000), PngClaiming(64, 64)}) {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), offered);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        dialogs.messages.clear();
        Select(4);
        PressKey(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
        errors.push_back(dialogs.messages[0].text);
        EXPECT_EQ(ClipPixel(4), qRgb(255, 0, 0));
        // The slot still describes the first paste, into an empty Clip 4. A refused paste that
        // touched it would have stored the red image in ubmp().
        EXPECT_EQ(Probe().uFlag(), 4);
        EXPECT_TRUE(Probe().ubmp().Empty());
    }
    EXPECT_TRUE(errors[0].contains(QStringLiteral("cannot be read")));
    // Refused by its header, before the pixels are read.
    EXPECT_TRUE(
        errors[1].endsWith(QStringLiteral("Image is too large to open (100000 x 100000 pixels).")))
        << errors[1].toStdString();
    EXPECT_TRUE(errors[2].contains(QStringLiteral("cannot be read")));
}
