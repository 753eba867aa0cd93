#pragma once

#include <QWidget>
#include <functional>

#include "platform/widgets/Canvas.h"

// A control that draws nothing itself: its owner paints it through OnPaint on a canvas whose
// pen and brush the control keeps between paints.
class TPaintBox : public QWidget {
    Q_OBJECT
  public:
    explicit TPaintBox(QWidget* parent = nullptr);

    int Tag = 0;
    TCanvas::Pen pen;
    TCanvas::Brush brush;
    std::function<void(TPaintBox& sender, TCanvas& canvas)> OnPaint;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
