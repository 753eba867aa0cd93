// Taking in files dropped on the window.
#include "forms/main/Kestova.h"

void TfKestova::AcceptFiles(const QStringList& /*paths*/, QPoint /*dropPoint*/) {}
