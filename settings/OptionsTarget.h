#pragma once

#include "platform/image/Color.h"
#include "settings/SettingsEntries.h"

// What the settings steps need of the main window: the check state of the option check boxes and
// radio buttons and the colour of the two colour buttons.
class OptionsTarget {
  public:
    virtual ~OptionsTarget() = default;

    virtual bool Checked(OptionControl control) const = 0;
    // For rb6, rb12 and rb18 this must behave as SetRadioChecked: checking one clears the other
    // two, unchecking one clears only that one.
    virtual void SetChecked(OptionControl control, bool checked) = 0;

    virtual TColor Color(OptionControl control) const = 0;
    // The colour button's own setter, which announces a change only for a different colour.
    virtual void SetColor(OptionControl control, TColor color) = 0;
};
