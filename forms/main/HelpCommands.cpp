// The Help menu's windows.
#include "forms/about/AboutBox.h"
#include "forms/help/HelpWindow.h"
#include "forms/main/Kestova.h"

// KAbout starts out null, so AttachWindows must run before this command.
void TfKestova::About1Click() {
    KAbout->ShowModal();
}

void TfKestova::Help2Click() {
    KHelpMe->Show();
}
