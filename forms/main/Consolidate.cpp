// Moving the occupied Clips to the front and trimming surplus empty rows.
#include "forms/main/Kestova.h"

void TfKestova::bConsClick() {}
