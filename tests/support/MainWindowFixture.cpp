#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include "platform/desktop/Application.h"

void MainWindowFixture::SetUp() {
    ASSERT_TRUE(home.isValid());
    // Only ever a folder this test made itself stands in for HOME.
    ASSERT_TRUE(home.path().startsWith(QDir::tempPath()));
    savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    // The session journal too: a test never leaves sessions in the real home.
    qputenv("XDG_STATE_HOME", (home.path() + "/.local/state").toUtf8());
    TApplication::Instance()->SetDialogs(&dialogs);
    // The in-process clipboard outlives a test; what one test left there is not the next one's.
    QGuiApplication::clipboard()->clear();
    if (CreatesWindowInSetUp()) {
        CreateWindow();
    }
}

void MainWindowFixture::TearDown() {
    DestroyWindow();
    qputenv("HOME", savedHome);
}

void MainWindowFixture::CreateWindow(Clipboard* ownClipboard) {
    program = std::make_unique<ProgramWindows>(
        Services{dialogs, screen, ownClipboard ? *ownClipboard : clipboard, dragging});
    viewer = program->KViewer.get();
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // Active, as after a real start, so that shortcuts and the keyboard reach it.
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
}

void MainWindowFixture::DestroyWindow() {
    viewer = nullptr;
    program.reset();
}

void MainWindowFixture::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &Window() ? focus : &Window(), key, modifiers);
}
