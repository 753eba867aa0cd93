// Showing the selected Clip in the viewer.
#include "forms/main/Kestova.h"

void TfKestova::BViewClick() {}

void TfKestova::ShowFullImage1Click() {
    BViewClick();
}

void TfKestova::ShowFullImage2Click() {
    BViewClick();
}
