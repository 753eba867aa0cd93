// Editing Clips: the clipboard, Delete, Undo, Clear All and the menus that offer them.
#include "forms/main/Kestova.h"

void TfKestova::Copy1Click() {}

void TfKestova::Copy6Click() {}

void TfKestova::Paste1Click() {}

void TfKestova::FormKeyDown(int& /*Key*/, Qt::KeyboardModifiers /*Shift*/) {}

void TfKestova::Undo1Click() {}

void TfKestova::bClearClick() {}

void TfKestova::Edit1Click() {}

void TfKestova::IMPopPopup() {}

void TfKestova::bBkgChanged() {}
