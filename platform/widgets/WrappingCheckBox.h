#pragma once

#include <QCheckBox>

// A check box whose caption wraps onto several lines within the control's width.
class TWrappingCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};
