#pragma once

#include <QWidget>
#include <memory>

#include "platform/desktop/Dialogs.h"
#include "platform/image/Color.h"
#include "platform/widgets/Canvas.h"

// A button that shows a colour swatch with its caption on it; pressing it with any mouse button
// opens the colour dialog on the current colour.
class TColrBtn : public QWidget {
    Q_OBJECT
  public:
    TColrBtn(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TColrBtn() override;

    TColor Color() const { return FColor; }
    // A new value fires OnChanged once, before the repaint; the same value does nothing.
    void SetColor(TColor value);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // Whether some colour button's dialog is open: every colour button then paints sunken.
    static bool Pressed() { return ColrBtnPressed; }

  signals:
    void OnChanged(TColrBtn* sender);

  protected:
    virtual void DoChanged();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The accessible description tells the colour, which the swatch shows only to the eye.
    void DescribeColor();
    void SplitColor(TColor value);
    void PaintRaised(TCanvas& canvas);
    void PaintSunken(TCanvas& canvas);
    void PaintBevel(TCanvas& canvas, TColor border, TColor topLeft, const QRect& swatch);
    void PaintCaption(TCanvas& canvas, int offset);

    // One flag for all colour buttons, as the pressed look is shared.
    static bool ColrBtnPressed;

    TColor FColor = clWhite;
    std::unique_ptr<TColorDialog> FCdlg;
    QString caption_;
    int myR = 0;
    int myG = 0;
    int myB = 0;
    int myAvg = 0;
};
