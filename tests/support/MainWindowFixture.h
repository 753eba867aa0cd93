#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "forms/Program.h"
#include "forms/main/Kestova.h"
#include "forms/viewer/KVViewer.h"
#include "platform/clipboard/Clipboard.h"
#include "support/FixedScreen.h"
#include "support/KestovaProbe.h"
#include "support/RecordingDragging.h"
#include "support/ScriptedDialogs.h"

// The world of a main-window test: a fresh temporary HOME, scripted dialogs, the screen of the
// examples (work area 1920 x 1040 on 1920 x 1080, caption 23, border 1) and the real window,
// shown offscreen, with its viewer attached (hidden until a request shows it).
class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window; SetUp does it unless a test wants to prepare HOME first, or to give
    // the window a clipboard of its own instead of `clipboard`.
    void CreateWindow(Clipboard* ownClipboard = nullptr);
    // Destroys the window as the end of the program does.
    void DestroyWindow();

    TfKestova& Window() { return *program->fKestova; }
    KestovaProbe Probe() { return KestovaProbe(Window()); }
    QString HomePath() const { return home.path(); }

    virtual bool CreatesWindowInSetUp() const { return true; }

    // Presses a key where the user's keyboard sends it: to the focused control.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    ScriptedDialogs dialogs;
    FixedScreen screen;
    // The in-process clipboard of the offscreen platform, shared with the test.
    QtClipboard clipboard;
    // Drags cannot start offscreen: the test sees what would have been dragged.
    RecordingDragging dragging;
    // The program's four windows, created as at start-up.
    std::unique_ptr<ProgramWindows> program;
    TKViewer* viewer = nullptr;

  private:
    QTemporaryDir home;
    QByteArray savedHome;
};
