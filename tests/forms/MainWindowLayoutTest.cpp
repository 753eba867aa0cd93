/*
 * Checks the main window as it first opens: the geometry, captions, states, shortcuts, dialog
 * settings and focus a user meets before doing anything. Each test takes a window from the fixture
 * and compares it with literal values, mostly held in tables of rows whose caption also serves as
 * the failure trace. The expected numbers are pixels, so a deliberate change of layout has to be
 * made in these tables as well. The last test does not compare with fixed numbers but measures
 * text against the room the current style gives it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include "controls/ColrBtn.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/WrappingCheckBox.h"
#include "support/MainWindowFixture.h"

namespace {

using MainWindowLayout = MainWindowFixture;

// Tries the kinds of control in turn, since they share no common caption accessor. A widget of
// another kind, such as the plain panel in the table below, yields an empty string, which is why
// its row expects "".
QString CaptionOf(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* colour = qobject_cast<TColrBtn*>(control)) {
        return colour->Caption();
    }
    return {};
}

}  // namespace

TEST_F(MainWindowLayout, ClientAreaIsControlPanelAboveTheGrid) {
    TfKestova& w = Window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vistrel"));
    EXPECT_EQ(w.centralWidget()->size(), QSize(1131, 679));
    EXPECT_EQ(w.pCtls->geometry(), QRect(0, 0, 1131, 129));
    // The grid starts where the panel ends and fills the rest of the height: 129 + 550 = 679.
    EXPECT_EQ(w.sbMain->geometry(), QRect(0, 129, 1131, 550));
    EXPECT_EQ(w.font().family(), QStringLiteral("Tahoma"));

    // Shrinking the window must take nothing from the control panel: it keeps its 129 pixels and
    // the grid still starts right below it.
    w.resize(700, 400);
    // The window as it settles: the scroll box lays out its bars in events it posts.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.pCtls->height(), 129);
    EXPECT_EQ(w.sbMain->y(), 129);
}

TEST_F(MainWindowLayout, EveryControlHasItsPlaceCaptionAndState) {
    TfKestova& w = Window();
    struct Row {
        QWidget* control;
        const char* caption;
        QRect bounds;
        int checked;  // -1: not a check box or radio button
    };
    const Row rows[] = {
        {w.Label1, "Vistrel", {8, -11, 221, 74}, -1},
        {w.Label2, "For Images", {175, 46, 54, 13}, -1},
        {w.bExit, "E&xit", {968, 8, 67, 41}, -1},
        {w.BView, "Show Full Image", {240, 8, 97, 41}, -1},
        {w.cbShowFull, "Show Full Image with Left Mouse Click", {246, 55, 91, 50}, 1},
        {w.bClear, "Clear All Clips", {349, 8, 97, 41}, -1},
        {w.bSave, "Save Clips", {458, 8, 97, 41}, -1},
        {w.cbSaveAll, "Save All Clips", {467, 68, 79, 17}, 1},
        {w.cbConf, "Confirm on Clear", {349, 68, 97, 17}, 1},
        {w.cbRollOver, "Rollover Clips to Select", {798, 34, 137, 17}, 1},
        {w.cbArrowOpt, "Use Arrow Keys to Select", {799, 8, 148, 17}, 1},
        {w.bAdd, "Add Clips", {567, 8, 97, 39}, -1},
        {w.Panel2, "", {583, 53, 68, 68}, -1},
        {w.rb6, "Add 6", {9, 4, 113, 17}, 1},
        {w.rb12, "Add 12", {9, 27, 113, 17}, 0},
        {w.rb18, "Add 18", {8, 50, 113, 17}, 0},
        {w.bCons, "Consolidate", {676, 8, 97, 39}, -1},
        {w.cbTrim, "Trim Empty Clips", {676, 68, 97, 17}, 1},
        {w.bOut, "OutLine", {798, 57, 66, 28}, -1},
        {w.bBkg, "Empty Clip", {881, 57, 66, 28}, -1},
        {w.Label3, "Colors", {858, 91, 30, 13}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(CaptionOf(row.control), QString::fromUtf8(row.caption));
        // Geometry is relative to the parent widget, so the rows of the three radio buttons are in
        // coordinates of Panel2, not of the control panel. The parent check after the loop
        // confirms this for rb6.
        EXPECT_EQ(row.control->geometry(), row.bounds);
        if (row.checked >= 0) {
            // The cast result is used without a null check, so a row may give 0 or 1 only for a
            // control derived from QAbstractButton; others need -1.
            EXPECT_EQ(qobject_cast<QAbstractButton*>(row.control)->isChecked(), row.checked == 1);
        }
    }
    EXPECT_EQ(w.rb6->parentWidget(), w.Panel2);
    EXPECT_EQ(w.bOut->Color(), clBlack);
    EXPECT_EQ(w.bBkg->Color(), clBlack);
    EXPECT_EQ(w.Label1->font().pixelSize(), 56);
}

TEST_F(MainWindowLayout, MenusCarryTheirCaptionsAndShortcuts) {
    TfKestova& w = Window();
    struct Row {
        QAction* item;
        const char* caption;
        QKeySequence keys;
    };
    const Row rows[] = {
        {w.File1->menuAction(), "&File", {}},
        {w.SaveAs1, "&Save As...", {}},
        {w.SaveAll1, "Save &All", {}},
        {w.Exit1, "E&xit", {}},
        {w.Edit1->menuAction(), "&Edit", {}},
        {w.Copy1, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {w.Paste1, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {w.Undo1, "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {w.ShowFullImage1, "&Show Full Image", QKeySequence(Qt::Key_F1)},
        {w.Help1->menuAction(), "&Help", {}},
        {w.About1, "&About", {}},
        {w.Help2, "H&elp", {}},
        {w.Copy6, "Copy", {}},
        {w.Paste6, "Paste", {}},
        {w.ShowFullImage2, "Show Full Image", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.item->text(), QString::fromUtf8(row.caption));
        // Rows with {} expect an empty key sequence, so a shortcut added to one of those items by
        // accident fails here too.
        EXPECT_EQ(row.item->shortcut(), row.keys);
    }
    EXPECT_EQ(w.SavePictureDialog1.defaultExt, QStringLiteral("*.jpg"));
    EXPECT_EQ(w.SavePictureDialog1.filter,
              QStringLiteral("All (*.jpg;*.bmp)|*.jpg;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
                             "Bitmaps (*.bmp)|*.bmp"));
}

TEST_F(MainWindowLayout, FocusStartsOnTheExitButton) {
    TfKestova& w = Window();
    w.activateWindow();
    // Qt reports a focus widget only while a window of the application is active, and activation
    // arrives asynchronously. Without this wait the next check could see null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.bExit);
}

TEST_F(MainWindowLayout, EveryCheckBoxCaptionReadsWhole) {
    for (QCheckBox* box : Window().pCtls->findChildren<QCheckBox*>()) {
        // A wrapping box may break its caption over several lines, so comparing the width of a
        // single line would say nothing about it.
        if (qobject_cast<TWrappingCheckBox*>(box)) {
            continue;
        }
        SCOPED_TRACE(box->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The style works out the space left for the caption after the indicator and its spacing.
        // The caption on one line, in the box's own font, must be no wider than that.
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_GE(room.width(), box->fontMetrics().horizontalAdvance(box->text()));
    }
}
