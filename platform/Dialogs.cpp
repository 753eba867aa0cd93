/*
 * Asks for a colour, keeping the former Color when none is picked.
 */
#include "platform/Dialogs.h"

bool TColorDialog::Execute() {
    const std::optional<TColor> picked = dialogs_.PickColor(Color);
    if (picked) {
        Color = *picked;
    }
    return picked.has_value();
}
