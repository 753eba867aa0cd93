#include "forms/Program.h"

#include "forms/DesktopIdentity.h"
#include "forms/about/AboutBox.h"
#include "forms/help/HelpWindow.h"
#include "forms/main/Kestova.h"
#include "forms/viewer/KVViewer.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Fonts.h"
#include "platform/QtDialogs.h"
#include "platform/Screen.h"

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

int RunProgram(TApplication& app) {
    app.SetTitle(QStringLiteral("Vistrel"));
    RegisterStandInFonts();
    app.setDesktopFileName(DesktopAppId());
    app.setWindowIcon(ApplicationIcon());
    QtDialogs dialogs;
    QtScreen screen;
    QtClipboard clipboard;
    app.SetDialogs(&dialogs);
    ProgramWindows windows(Services{dialogs, screen, clipboard});
    windows.fKestova->show();
    // Once the window shows, so the question about a crashed session has the board behind it.
    QMetaObject::invokeMethod(windows.fKestova.get(), &TfKestova::OfferRestore,
                              Qt::QueuedConnection);
    return app.exec();
}
