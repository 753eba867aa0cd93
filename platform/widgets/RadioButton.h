#pragma once

class QRadioButton;

// Sets a radio button the way the program expects: checking it clears the other radio buttons of
// its parent, and unchecking it clears only this one, so a group may end with none checked.
void SetRadioChecked(QRadioButton& button, bool checked);
