#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

#include "settings/OptionsTarget.h"

// The option controls of the main window's panel as real Qt check boxes and radio buttons under
// one parent, in their layout state, with the two colours; it logs every change the steps make.
class PanelTarget : public OptionsTarget {
  public:
    PanelTarget();

    bool Checked(OptionControl control) const override;
    void SetChecked(OptionControl control, bool checked) override;
    TColor Color(OptionControl control) const override;
    void SetColor(OptionControl control, TColor color) override;

    // The checked radio buttons, such as "rb12", or "none".
    QString ChosenRadios() const;

    std::vector<QString> log;  // "cbTrim=0", "bBkg=255", in call order

  private:
    QWidget panel_;
    std::map<OptionControl, QAbstractButton*> buttons_;
    std::map<OptionControl, TColor> colors_{{OptionControl::bOut, clBlack},
                                            {OptionControl::bBkg, clBlack}};
};
