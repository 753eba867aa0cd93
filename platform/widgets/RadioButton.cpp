#include "platform/widgets/RadioButton.h"

#include <QRadioButton>

void SetRadioChecked(QRadioButton& button, bool checked) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
    // lifted for the moment of the change.
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(checked && exclusive);
    button.setChecked(checked);
    button.setAutoExclusive(exclusive);
}
