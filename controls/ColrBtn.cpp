/*
 * Keeps one colour, draws it as a bevelled button with a caption, and lets the user change it
 * through a colour dialog. The colour changes either by SetColor or by a mouse press, and both
 * paths end in DoChanged and a repaint. The static pressed flag chooses between raised and sunken
 * drawing, so it must be set before the paint that is to show it.
 */
#include "controls/ColrBtn.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

bool TColrBtn::ColrBtnPressed = false;

TColrBtn::TColrBtn(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), FCdlg(std::make_unique<TColorDialog>(dialogs)) {
    resize(85, 35);
    ColrBtnPressed = false;
    FCdlg->Color = clWhite;
    DescribeColor();
}

TColrBtn::~TColrBtn() = default;

void TColrBtn::SetColor(TColor value) {
    if (value == FColor) {
        return;
    }
    FColor = value;
    // The dialog starts from its own Color, so without this line the next press would open it on
    // the old colour.
    FCdlg->Color = value;
    DescribeColor();
    DoChanged();
    update();
}

void TColrBtn::SetCaption(const QString& caption) {
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void TColrBtn::DoChanged() {
    emit OnChanged(this);
}

void TColrBtn::moveEvent(QMoveEvent* event) {
    update();
    QWidget::moveEvent(event);
}

void TColrBtn::resizeEvent(QResizeEvent* event) {
    update();
    QWidget::resizeEvent(event);
}

void TColrBtn::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    ColrBtnPressed = true;
    // The sunken look is painted before the dialog takes over.
    repaint();
    if (FCdlg->Execute()) {
        FColor = FCdlg->Color;
        DescribeColor();
    }
    // Runs after a cancelled dialog too, when FColor is unchanged. The flag is still set here, so
    // a listener sees Pressed() return true.
    DoChanged();
    ColrBtnPressed = false;
    update();
}

void TColrBtn::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    TCanvas canvas(painter);
    canvas.font = font();
    if (ColrBtnPressed) {
        PaintSunken(canvas);
        PaintCaption(canvas, 1);
    } else {
        PaintRaised(canvas);
        PaintCaption(canvas, 0);
    }
}

void TColrBtn::DescribeColor() {
    const QColor shown = ToQColor(FColor);
    setAccessibleDescription(QStringLiteral("Colour: red %1, green %2, blue %3")
                                 .arg(shown.red())
                                 .arg(shown.green())
                                 .arg(shown.blue()));
}

// Red is the lowest byte: 0x0000FF gives 255, 0, 0 and an average of 85.
void TColrBtn::SplitColor(TColor value) {
    myR = value & 0xFF;
    myG = (value >> 8) & 0xFF;
    myB = (value >> 16) & 0xFF;
    myAvg = (myR + myG + myB) / 3;
}

void TColrBtn::PaintBevel(TCanvas& canvas, TColor border, TColor topLeft, const QRect& swatch) {
    const int w = width();
    const int h = height();
    canvas.pen.Color = border;
    canvas.pen.Width = 1;
    canvas.brush.Color = clBtnFace;
    canvas.brush.Style = TCanvas::BrushStyle::Solid;
    canvas.Rectangle(0, 0, w, h);
    // Drawn over the outline's left and top sides, so the border colour stays only on the right
    // and bottom.
    canvas.pen.Color = topLeft;
    canvas.MoveTo(0, h);
    canvas.LineTo(0, 0);
    canvas.LineTo(w, 0);
    canvas.brush.Color = FColor;
    // QRect's right() and bottom() are the last pixels inside, hence the added one.
    canvas.FillRect(swatch.left(), swatch.top(), swatch.right() + 1, swatch.bottom() + 1);
}

void TColrBtn::PaintRaised(TCanvas& canvas) {
    PaintBevel(canvas, clBtnShadow, clBtnHighlight,
               QRect(QPoint(3, 3), QPoint(width() - 4, height() - 4)));
}

// The swatch keeps its raised size but sits one pixel further right and down, as the caption does:
// at 85 x 35 it starts at 4, 4 instead of 3, 3.
void TColrBtn::PaintSunken(TCanvas& canvas) {
    PaintBevel(canvas, clBtnHighlight, clBtnShadow,
               QRect(QPoint(4, 4), QPoint(width() - 3, height() - 3)));
}

void TColrBtn::PaintCaption(TCanvas& canvas, int offset) {
    // A clear brush keeps the text's background from covering the swatch.
    canvas.brush.Style = TCanvas::BrushStyle::Clear;
    SplitColor(FColor);
    // Dark colours get white text: an average of 128 still counts as dark, 129 does not.
    canvas.fontColor = myAvg <= 128 ? clWhite : clBlack;
    // Integer division truncates toward zero, so a caption wider than the button is centred
    // with its overhang halved toward zero.
    canvas.TextOut((width() - canvas.TextWidth(caption_)) / 2 + offset,
                   (height() - canvas.TextHeight(caption_)) / 2 + offset, caption_);
    canvas.brush.Style = TCanvas::BrushStyle::Solid;
}
