/*
 * Checks the about box partly by reading its widgets before it is ever shown and partly by running
 * its modal loop. Tests that need it open pass their steps to ShowModalAndRun, which queues them
 * before it enters the loop, and those steps must close the box themselves so that the call
 * returns. Mouse clicks on the windows behind the box go through the window system, so a blocked
 * click and one that gets through are sent the same way. The picture's pixels are checked on the
 * bitmap, without a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "forms/about/AboutBox.h"
#include "forms/about/AboutPicture.h"
#include "forms/help/HelpWindow.h"

namespace {

// Runs `whileOpen` inside the about box's modal loop. A fault that leaves the box open fails
// the test after a bounded wait instead of hanging it.
void ShowModalAndRun(TKAbout& about, const std::function<void()>& whileOpen) {
    // Queued first because ShowModal blocks: the zero timer fires only once an event loop runs.
    QTimer::singleShot(0, &about, whileOpen);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &about, [&about] {
        ADD_FAILURE() << "the about box was still open";
        about.done(QDialog::Rejected);
    });
    // Must stay longer than the 2000 ms waits inside the callbacks, which process events and so
    // let this timer fire. The guard is local, so it stops when the box closes in time.
    guard.start(5000);
    about.ShowModal();
}

// A click delivered through the window system, which is where a modal window blocks input;
// a click sent straight to the widget would bypass that.
void ClickAsTheUserDoes(QWidget& control) {
    // The window must have been shown before, or it has no handle to click. The centre is mapted
    // into window coordinates: a control of 169 by 25 at (87, 176) is clicked at (171, 188).
    QTest::mouseClick(control.window()->windowHandle(), Qt::LeftButton, {},
                      control.mapTo(control.window(), control.rect().center()));
}

// Stands in for the main window: a window with a button that counts its clicks.
struct MainWindowStandIn {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Main"), &window);
    int clicks = 0;

    MainWindowStandIn() {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.resize(300, 200);
        window.show();
        window.activateWindow();
    }
};

TEST(AboutBox, HasItsCaptionFixedFrameAndControls) {
    TKAbout about;
    EXPECT_EQ(about.windowTitle(), "About Vistrel");
    EXPECT_EQ(about.size(), QSize(353, 229));
    // Equal limits are what keep the user from resizing the box.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_TRUE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(about.font().family(), "Tahoma");
    // Qt gives -1 here for a font sized in points, so this also checks that the size was set in
    // pixels.
    EXPECT_EQ(about.font().pixelSize(), 11);

    // Each geometry is relative to the parent: the image at (16, 16) in the panel at (8, 16) lies
    // at (24, 32) in the box.
    const struct {
        QWidget* control;
        QWidget* parent;
        QRect geometry;
    } controls[] = {
        {about.Panel1, &about, {8, 16, 137, 137}},
        {about.Image1, about.Panel1, {16, 16, 105, 105}},
        {about.Memo1, &about, {151, 16, 185, 137}},
        {about.Button1, &about, {87, 176, 169, 25}},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->parentWidget(), c.parent) << c.control->metaObject()->className();
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->metaObject()->className();
    }
    EXPECT_EQ(about.Button1->text(), "OK");
    EXPECT_EQ(about.Panel1->frameShape(), QFrame::Box);
    EXPECT_EQ(about.Panel1->frameShadow(), QFrame::Raised);
}

TEST(AboutBox, MemoShowsTheVersionCentredAndTakesNoInput) {
    TKAbout about;
    const QTextDocument* lines = about.Memo1->document();
    // The empty last line counts as a block too.
    ASSERT_EQ(lines->blockCount(), 3);
    const QString expected[] = {"Vistrel Version ", "2.08", ""};
    for (int i = 0; i < 3; ++i) {
        const QTextBlock line = lines->findBlockByNumber(i);
        EXPECT_EQ(line.text(), expected[i]);
        EXPECT_EQ(line.blockFormat().alignment(), Qt::AlignHCenter) << i;
    }
    EXPECT_FALSE(about.Memo1->isEnabled());
    EXPECT_EQ(about.Memo1->font().family(), "Arial Black");
    EXPECT_EQ(about.Memo1->font().pixelSize(), 16);
    // Base is the memo's background, so the memo blends into the box.
    EXPECT_EQ(about.Memo1->palette().color(QPalette::Base),
              about.palette().color(QPalette::Window));
}

TEST(AboutBox, PictureIsStretchedToFillItsArea) {
    TKAbout about;
    EXPECT_TRUE(about.Image1->hasScaledContents());
    // The label scales only what it draws, to 105 by 105; the pixmap it holds keeps its own size.
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(128, 128));
}

TEST(AboutPicture, FourBlackSquaresSplitByAWhiteCrossWithAWhiteTopAndLeftEdge) {
    const TBitmap picture = AboutPicture();
    // Checked first, as the table reads pixels up to 127.
    ASSERT_EQ(picture.Width(), 128);
    ASSERT_EQ(picture.Height(), 128);
    EXPECT_EQ(picture.PixelFormat(), TPixelFormat::pf24bit);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    const struct {
        int x, y;
        QRgb colour;
    } pixels[] = {
        // The edge lines along the top and the left.
        {0, 0, white},
        {100, 0, white},
        {0, 100, white},
        {127, 0, white},
        {0, 127, white},
        // The corners of the top-left square.
        {1, 1, black},
        {62, 1, black},
        {1, 62, black},
        {62, 62, black},
        // The cross, three pixels wide, between the squares.
        {63, 30, white},
        {65, 30, white},
        {30, 63, white},
        {30, 65, white},
        {64, 64, white},
        // The other squares reach the right and bottom edges.
        {66, 1, black},
        {127, 1, black},
        {1, 127, black},
        {66, 66, black},
        {127, 127, black},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(picture.Image().pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST(AboutBox, DisablesTheMainAndHelpWindowsWhileOpen) {
    MainWindowStandIn main;
    TKHelpMe help;
    help.Show();
    // Help has to be the active window before the box opens, as the test later expects the
    // activation to return to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help, 2000));
    TKAbout about;
    ShowModalAndRun(about, [&] {
        EXPECT_TRUE(about.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &about);
        ClickAsTheUserDoes(*main.button);
        ClickAsTheUserDoes(*help.Button1);
        EXPECT_EQ(main.clicks, 0);
        EXPECT_TRUE(help.isVisible());
        about.Button1->click();
    });
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &help; }, 2000))
        << "the window active before the about box is active again";
    // The same two clicks as under the box now work, so it was the modal block that stopped them,
    // not a missed target.
    ClickAsTheUserDoes(*main.button);
    EXPECT_EQ(main.clicks, 1);
    ClickAsTheUserDoes(*help.Button1);
    EXPECT_FALSE(help.isVisible());
}

TEST(AboutBox, OkHasTheFocusAndEveryWayOfClosingHidesTheBox) {
    const struct {
        const char* way;
        std::function<void(TKAbout&)> close;
    } ways[] = {
        {"OK clicked", [](TKAbout& a) { QTest::mouseClick(a.Button1, Qt::LeftButton); }},
        {"Enter", [](TKAbout&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Space", [](TKAbout&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
        {"close box", [](TKAbout& a) { a.close(); }},
    };
    // One box serves every round, so each way of closing must also leave it fit to open again.
    TKAbout about;
    for (const auto& w : ways) {
        ShowModalAndRun(about, [&] {
            // Without an active window there is no focus widget, and the key presses below are
            // sent to that widget.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&about, 2000)) << w.way;
            EXPECT_EQ(QApplication::focusWidget(), about.Button1) << w.way;
            w.close(about);
        });
        EXPECT_FALSE(about.isVisible()) << w.way;
    }
}

TEST(AboutBox, FirstShownCentredOnTheDesktopThenWhereItWasHidden) {
    TKAbout about;
    ShowModalAndRun(about, [&] {
        // pos() is the corner of the window frame while 353 by 229 excludes the frame, so the
        // allowance is added before centring.
        EXPECT_EQ(about.pos(),
                  DesktopCenter(DesktopArea(),
                                QSize(353, 229) + DesktopCenterPlacement::kFrameAllowance));
        about.move(40, 30);
        about.close();
    });
    // Opens the same object again; centring it a second time would fail here.
    ShowModalAndRun(about, [&] {
        EXPECT_EQ(about.pos(), QPoint(40, 30));
        about.close();
    });
}

}  // namespace
