// Start-up and shut-down settings steps on the main window's option controls.
#include "controls/ColrBtn.h"
#include "forms/main/Kestova.h"
#include "platform/desktop/Application.h"
#include "platform/widgets/RadioButton.h"
#include "settings/OptionsTarget.h"
#include "settings/SettingsSteps.h"

namespace {

// The main window's option controls, as the settings steps see them.
class KestovaOptions : public OptionsTarget {
  public:
    explicit KestovaOptions(TfKestova& window) : w(window) {}

    bool Checked(OptionControl control) const override { return Button(control)->isChecked(); }

    void SetChecked(OptionControl control, bool checked) override {
        // Button returns the common base class, so the cast tells radio buttons from check boxes,
        // giving null for the latter. Radio buttons need separate treatment because Qt ignores
        // setChecked(false) on the checked button of an exclusive group.
        if (auto* radio = qobject_cast<QRadioButton*>(Button(control))) {
            SetRadioChecked(*radio, checked);
        } else {
            Button(control)->setChecked(checked);
        }
    }

    TColor Color(OptionControl control) const override { return ColorButton(control)->Color(); }

    void SetColor(OptionControl control, TColor color) override {
        ColorButton(control)->SetColor(color);
    }

  private:
    // The callers use the result without a null test, so only options with a checked state may be
    // passed in.
    QAbstractButton* Button(OptionControl control) const {
        switch (control) {
            case OptionControl::cbShowFull:
                return w.cbShowFull;
            case OptionControl::cbConf:
                return w.cbConf;
            case OptionControl::cbSaveAll:
                return w.cbSaveAll;
            case OptionControl::rb6:
                return w.rb6;
            case OptionControl::rb12:
                return w.rb12;
            case OptionControl::rb18:
                return w.rb18;
            case OptionControl::cbTrim:
                return w.cbTrim;
            case OptionControl::cbArrowOpt:
                return w.cbArrowOpt;
            case OptionControl::cbRollOver:
                return w.cbRollOver;
            default:
                break;
        }
        // Reaching this point is undefined behaviour, not a reported error. A new check box or
        // radio option needs its own case above.
        Q_UNREACHABLE();
    }

    // Whatever is not bOut yields bBkg, so a third colour option would need a branch of its own.
    TColrBtn* ColorButton(OptionControl control) const {
        return control == OptionControl::bOut ? w.bOut : w.bBkg;
    }

    TfKestova& w;
};

}  // namespace

// Needs the controls of BuildControlPanel to exist, since the settings are applied straight to
// them.
void TfKestova::ReadOptions() {
    INIDir = SettingsFilePath();
    KestovaOptions options(*this);
    TApplication::Instance()->RunReported([&] { ReadSettings(INIDir, options); });
}

// Writes to the path that ReadOptions left in INIDir, so that method has to run first.
void TfKestova::WriteOptions() {
    KestovaOptions options(*this);
    TApplication::Instance()->RunReported([&] { WriteSettings(INIDir, options); });
}
