#include "forms/Program.h"

#include "forms/DesktopIdentity.h"
#include "forms/about/AboutBox.h"
#include "forms/help/HelpWindow.h"
#include "forms/main/Kestova.h"
#include "forms/viewer/KVViewer.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/Dragging.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/DisplayLoss.h"
#include "platform/desktop/QtDialogs.h"
#include "platform/desktop/Screen.h"
#include "platform/widgets/Fonts.h"

ProgramWindows::ProgramWindows(Services services)
    : fKestova(std::make_unique<TfKestova>(services)),
      KAbout(new TKAbout(fKestova.get())),
      KHelpMe(new TKHelpMe(fKestova.get())),
      KViewer(std::make_unique<TKViewer>(services)) {
    fKestova->AttachWindows(KAbout, KHelpMe, KViewer.get());
}

// The main window goes last, so its shut-down runs while the others still exist.
ProgramWindows::~ProgramWindows() {
    KViewer.reset();
    fKestova.reset();
}

int RunProgram(TApplication& app, const QStringList& files) {
    app.SetTitle(QStringLiteral("Vistrel"));
    RegisterStandInFonts();
    app.setDesktopFileName(DesktopAppId());
    app.setWindowIcon(ApplicationIcon());
    QtDialogs dialogs;
    QtScreen screen;
    QtClipboard clipboard;
    QtDragging dragging;
    app.SetDialogs(&dialogs);
    ProgramWindows windows(Services{dialogs, screen, clipboard, dragging});
    windows.fKestova->show();
    // The display gone is a logout as the system's end signal is, only more abrupt.
    const TDisplayLoss displayLoss([&windows] { windows.fKestova->FinishJournal(); }, kEndBound);
    // Once the window shows: the question about a crashed session first, with the board behind
    // it, and the command line's files only once the board is settled, since a modal question
    // would let a queued drop in under it.
    QMetaObject::invokeMethod(
        windows.fKestova.get(),
        [&windows, &files] {
            windows.fKestova->OfferRestore();
            windows.fKestova->OpenFiles(files);
        },
        Qt::QueuedConnection);
    return app.exec();
}
