// The Help menu's windows.
#include "forms/main/Kestova.h"

void TfKestova::About1Click() {}

void TfKestova::Help2Click() {}
