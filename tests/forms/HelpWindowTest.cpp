/*
 * Checks the help window on its own, without the main window: its fixed layout, its text line by
 * line, its focus, hiding and placement, and how the text is drawn. Every test builds its own
 * TKHelpMe, so edits and moves do not carry over from one test to the next. Layout and text are
 * read straight after construction, while focus, position and resizing are tested after Show().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "forms/help/HelpWindow.h"

namespace {

QStringList LinesOf(const QTextEdit& edit) {
    // Empty parts are kept, so blank lines count and lines[i] is line i + 1 of the text.
    return edit.toPlainText().split('\n');
}

TEST(HelpWindow, HasItsCaptionSizeableFrameAndControls) {
    TKHelpMe help;
    EXPECT_EQ(help.windowTitle(), "Vistrel Help");
    EXPECT_EQ(help.size(), QSize(495, 412));
    // A window of fixed size would have equal minimum and maximum sizes; a difference means it can
    // be resized.
    EXPECT_NE(help.minimumSize(), help.maximumSize());
    for (const Qt::WindowType box :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
        EXPECT_TRUE(help.windowFlags() & box) << box;
    }
    EXPECT_EQ(help.Button1->text(), "OK");
    EXPECT_EQ(help.Button1->geometry(), QRect(208, 376, 75, 25));
    EXPECT_EQ(help.RichEdit1->geometry(), QRect(8, 8, 479, 353));
    EXPECT_EQ(help.RichEdit1->frameShape(), QFrame::NoFrame);
    // The text can be edited, and what the user types outlives hiding the window, as a later test
    // shows.
    EXPECT_FALSE(help.RichEdit1->isReadOnly());
    EXPECT_EQ(help.RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(help.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(help.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QFont font = help.RichEdit1->font();
    EXPECT_EQ(font.family(), "Tahoma");
    // pixelSize() gives -1 for a font set in points, so this also requires the size to be set in
    // pixels.
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(help.RichEdit1->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST(HelpWindow, ShowsTheTwentyFourLinesWithTheirBlanks) {
    TKHelpMe help;
    const QStringList lines = LinesOf(*help.RichEdit1);
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[0], "- Vistrel provides several image clipboards.");
    EXPECT_EQ(lines[18],
              "  ClipA.jpg, the file names are ClipA1.jpg, ClipA2.jpg, ClipA3.jpg, etc.");
    EXPECT_EQ(lines[23],
              "  close the window or Right-Click to toggle between normal and tiled view.  ");
    // The numbers in these lists count lines from 1, hence the - 1 for the index.
    for (const int empty : {2, 4, 6, 9, 12, 15, 20, 22}) {
        EXPECT_TRUE(lines[empty - 1].isEmpty()) << "line " << empty;
    }
    for (const int indented : {8, 11, 14, 17, 18, 19, 24}) {
        EXPECT_TRUE(lines[indented - 1].startsWith("  ")) << "line " << indented;
        EXPECT_FALSE(lines[indented - 1].startsWith("   ")) << "line " << indented;
    }
    for (const int line : {7, 10}) {
        EXPECT_TRUE(lines[line - 1].endsWith(" ")) << "line " << line;
        EXPECT_FALSE(lines[line - 1].endsWith("  ")) << "line " << line;
    }
}

TEST(HelpWindow, OkHasTheFocusAndOkOrTheCloseBoxOnlyHideTheWindow) {
    TKHelpMe help;
    help.Show();
    // A widget has the application's focus only while its window is active, so the focus check has
    // to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help, 2000));
    EXPECT_EQ(QApplication::focusWidget(), help.Button1);
    QTest::keyClick(help.Button1, Qt::Key_Return);
    EXPECT_FALSE(help.isVisible());
    help.Show();
    // The same object is shown again afterwards, so closing must hide the window and not destroy
    // it.
    EXPECT_TRUE(help.close());
    EXPECT_FALSE(help.isVisible());
    help.Show();
    EXPECT_TRUE(help.isVisible());
}

TEST(HelpWindow, KeepsItsEditsAndPlaceWhenShownAgain) {
    TKHelpMe help;
    help.Show();
    help.move(37, 41);
    // Typing goes in at the cursor, so it is moved to the end first; the note then follows the two
    // spaces that end the last line.
    help.RichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClicks(help.RichEdit1, "my note");
    QTest::mouseClick(help.Button1, Qt::LeftButton);
    ASSERT_FALSE(help.isVisible());

    help.Show();
    EXPECT_EQ(help.pos(), QPoint(37, 41));
    EXPECT_TRUE(help.RichEdit1->toPlainText().endsWith("tiled view.  my note"));
    // Asked for again while shown, it stays where it is.
    help.Show();
    EXPECT_EQ(help.pos(), QPoint(37, 41));
}

TEST(HelpWindow, FirstShownCentredOnTheDesktop) {
    TKHelpMe help;
    help.Show();
    // pos() includes the window frame, so the size centred on the desktop is the 495 x 412 client
    // area plus an allowance for the frame.
    EXPECT_EQ(help.pos(), DesktopCenter(DesktopArea(),
                                        QSize(495, 412) + DesktopCenterPlacement::kFrameAllowance));
}

TEST(HelpWindow, ControlsStayInPlaceWhenResizedOrMaximized) {
    TKHelpMe help;
    help.Show();
    // One size is larger than the initial 495 x 412 and one is smaller. At 200 x 150 the button at
    // y = 376 lies outside the window and must still not move.
    for (const QSize size : {QSize(900, 700), QSize(200, 150)}) {
        help.resize(size);
        EXPECT_EQ(help.Button1->geometry(), QRect(208, 376, 75, 25));
        EXPECT_EQ(help.RichEdit1->geometry(), QRect(8, 8, 479, 353));
    }
    help.showMaximized();
    EXPECT_EQ(help.Button1->geometry(), QRect(208, 376, 75, 25));
    EXPECT_EQ(help.RichEdit1->geometry(), QRect(8, 8, 479, 353));
}

// The dark pixels of the text as the edit draws it.
int InkOf(QTextEdit& edit) {
    // Grabbing renders the edit at its current size, so only text that fits into it counts. Two
    // counts are comparable only while the size and the text stay the same.
    const QImage drawn = edit.grab().toImage();
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The comparison adds 1 for a pixel darker than mid-grey and 0 otherwise, so faint
            // edges of smoothed glyphs are left out.
            ink += qGray(drawn.pixel(x, y)) < 128;
        }
    }
    return ink;
}

TEST(HelpWindow, DrawsTheWholeTextBoldInTheMainWindowsFace) {
    TKHelpMe help;
    QTextEdit& edit = *help.RichEdit1;
    const QFont font = edit.font();
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            // A fragment's format may set only some font properties, so the rest are filled in
            // from the document's default font before comparing. A fragment with a face, size or
            // weight of its own would differ from the edit's font.
            EXPECT_EQ(
                fragment.fragment().charFormat().font().resolve(edit.document()->defaultFont()),
                font);
        }
    }
    // The face the glyphs come from, not only the one asked for.
    EXPECT_EQ(QRawFont::fromFont(font, QFontDatabase::Latin).familyName(),
              QRawFont::fromFont(help.font(), QFontDatabase::Latin).familyName());
    // Measured before setFont(), because the regular weight is drawn in the same edit.
    const int boldInk = InkOf(edit);
    QFont regular = font;
    regular.setBold(false);
    edit.setFont(regular);
    // Bold must give over a fifth more ink: with 1000 dark pixels in the regular weight, it needs
    // more than 1200. This shows that bold glyphs are really drawn and not merely asked for.
    EXPECT_GT(boldInk, InkOf(edit) * 6 / 5);
}

}  // namespace
