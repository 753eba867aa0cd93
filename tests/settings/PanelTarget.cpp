/*
 * Stands in for the option panel while the settings steps run: real Qt buttons keep the flag
 * states, a map keeps the two colours, and each setter logs its call. The constructor builds one
 * button per Flag entry of kSettingsEntries. The getters and setters look controls up in those
 * maps with at(), which throws for a control that has no entry.
 */
#include "settings/PanelTarget.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>

#include "platform/widgets/RadioButton.h"

namespace {

bool IsRadio(OptionControl control) {
    return control == OptionControl::rb6 || control == OptionControl::rb12 ||
           control == OptionControl::rb18;
}

QString KeyOf(OptionControl control) {
    for (const SettingsEntry& entry : kSettingsEntries) {
        if (entry.control == control) {
            return QString::fromLatin1(entry.key);
        }
    }
    return QStringLiteral("?");
}

}  // namespace

PanelTarget::PanelTarget() {
    for (const SettingsEntry& entry : kSettingsEntries) {
        if (entry.kind != SettingKind::Flag) {
            continue;
        }
        QAbstractButton* button = IsRadio(entry.control)
                                      ? static_cast<QAbstractButton*>(new QRadioButton(&panel_))
                                      : new QCheckBox(&panel_);
        // The start state is set on the buttons directly, so the log stays empty: rb6 and the
        // check boxes are checked, rb12 and rb18 are not.
        button->setChecked(entry.control != OptionControl::rb12 &&
                           entry.control != OptionControl::rb18);
        buttons_[entry.control] = button;
    }
}

bool PanelTarget::Checked(OptionControl control) const {
    return buttons_.at(control)->isChecked();
}

void PanelTarget::SetChecked(OptionControl control, bool checked) {
    log.push_back(KeyOf(control) + '=' + QString::number(checked));
    QAbstractButton* button = buttons_.at(control);
    // Qt's setChecked(false) leaves the checked button of an exclusive group as it is, so radio
    // buttons take another route than check boxes.
    if (IsRadio(control)) {
        SetRadioChecked(*static_cast<QRadioButton*>(button), checked);
    } else {
        button->setChecked(checked);
    }
}

TColor PanelTarget::Color(OptionControl control) const {
    return colors_.at(control);
}

void PanelTarget::SetColor(OptionControl control, TColor color) {
    log.push_back(KeyOf(control) + '=' + QString::number(color));
    colors_.at(control) = color;
}

QString PanelTarget::ChosenRadios() const {
    QStringList chosen;
    for (const auto control : {OptionControl::rb6, OptionControl::rb12, OptionControl::rb18}) {
        if (Checked(control)) {
            chosen << KeyOf(control);
        }
    }
    return chosen.isEmpty() ? QStringLiteral("none") : chosen.join(u',');
}
