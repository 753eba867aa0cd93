// Saving Clips to files and leaving the program.
#include "forms/main/Kestova.h"
#include "platform/Application.h"

void TfKestova::SaveAs1Click() {}

void TfKestova::SaveAll1Click() {}

void TfKestova::bSaveClick() {}

void TfKestova::File1Click() {}

void TfKestova::FormClose(TCloseAction& /*Action*/) {}

void TfKestova::bExitClick() {}

void TfKestova::Exit1Click() {
    TApplication::Instance()->Terminate();
}
