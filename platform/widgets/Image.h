#pragma once

#include <QImage>
#include <QWidget>

#include "platform/image/Bitmap.h"

// An image control: shows its picture at the top-left corner, either as it is or, with Stretch
// and Proportional, scaled to fit the control with its aspect ratio kept (enlarged as well as
// reduced). The scaled rendering is cached and rebuilt only when the picture or size changes, so
// painting a grid of large pictures stays cheap.
class TImage : public QWidget {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr);

    int Tag = 0;
    bool Stretch = false;
    bool Proportional = false;

    const TBitmap& Picture() const { return picture_; }
    void SetPicture(const TBitmap& picture);
    // Shows a reduced copy in place of a picture of `fullSize`: a stretched control draws it
    // where and as large as it would draw the picture itself.
    void SetStandIn(const TBitmap& reduced, QSize fullSize);
    void ClearPicture();
    // Changes the picture in place; the cached rendering is rebuilt at the next paint.
    template <typename Change>
    void ChangePicture(Change change) {
        change(picture_);
        PictureChanged();
    }

    // The picture as the control draws it: small for a thumbnail, so it is cheap to carry along.
    QImage Rendered() const;

    // The rectangle the picture is drawn in, in control coordinates (empty for no picture).
    QRect DrawnRect() const;

  signals:
    void Clicked(TImage* sender);
    void MouseDown(TImage* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   QPoint position);
    void MouseEntered(TImage* sender);
    // The left button went down on the control, with the given keys held, and the pointer moved
    // beyond the desktop's drag distance while it is held: once for each press.
    void DragRequested(TImage* sender, Qt::KeyboardModifiers pressModifiers);
    void ContextMenuRequested(TImage* sender, QPoint globalPosition);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void PictureChanged();

    TBitmap picture_;
    // The size of the picture shown, which a stand-in does not have.
    QSize pictureSize_;
    QImage rendering_;
    bool leftPressed_ = false;
    QPoint pressPosition_;
    Qt::KeyboardModifiers pressModifiers_;
};

// The size a w x h picture is drawn at in a box of the given edge by the proportional rule.
QSize ProportionalSize(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);
