/*
 * Shows a picture in a widget and turns mouse events into signals. The scaled copy in rendering_
 * is kept between paints; a new or cleared picture and a resize drop it, and the next paint
 * rebuilds it from picture_ for the rectangle DrawnRect gives.
 */
#include "platform/Image.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

// The picture's longer side takes the box's full length and the other follows from the aspect,
// truncated: 400 by 300 in a 100 by 100 box gives 100 by 75. Equal sides go by the box's height.
// The picture's height must not be zero.
QSize ProportionalSize(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
    const double aspect = static_cast<double>(pictureWidth) / pictureHeight;
    if (pictureWidth > pictureHeight) {
        return {boxWidth, static_cast<int>(boxWidth / aspect)};
    }
    return {static_cast<int>(boxHeight * aspect), boxHeight};
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const TBitmap& picture) {
    picture_.Assign(picture);
    PictureChanged();
}

void TImage::ClearPicture() {
    picture_.Clear();
    PictureChanged();
}

void TImage::PictureChanged() {
    rendering_ = QImage();
    update();
}

QRect TImage::DrawnRect() const {
    if (picture_.Empty()) {
        return {};
    }
    if (Stretch && Proportional) {
        return QRect(QPoint(0, 0),
                     ProportionalSize(picture_.Width(), picture_.Height(), width(), height()));
    }
    if (Stretch) {
        return rect();
    }
    return QRect(0, 0, picture_.Width(), picture_.Height());
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    const QRect target = DrawnRect();
    if (target.isEmpty()) {
        return;
    }
    // The rendering is made at device resolution, so on a high-density screen a thumbnail is
    // as sharp as the picture allows instead of enlarged from a logical-size copy.
    const qreal ratio = devicePixelRatioF();
    // The ratio can change without a resize, as when the window moves to another screen, so it is
    // compared too.
    if (rendering_.isNull() || rendering_.devicePixelRatio() != ratio) {
        // At a ratio of 2, a 100 by 75 target is rendered as 200 by 150 pixels.
        const QSize deviceSize = (QSizeF(target.size()) * ratio).toSize();
        rendering_ = deviceSize == picture_.Image().size()
                         ? picture_.Image()
                         : picture_.Image().scaled(deviceSize, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation);
        // Makes drawImage fit the device pixels back into the logical target. QImage detaches on
        // this write, so the picture's own image keeps its ratio.
        rendering_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawImage(target.topLeft(), rendering_);
}

void TImage::resizeEvent(QResizeEvent* event) {
    rendering_ = QImage();
    QWidget::resizeEvent(event);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
    }
    emit MouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release on the control, as a button sees it.
    const bool click = event->button() == Qt::LeftButton && leftPressed_ &&
                       rect().contains(event->position().toPoint());
    // Cleared even when the release falls outside, so an abandoned press cannot pair with a later
    // release.
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = false;
    }
    if (click) {
        emit Clicked(this);
    }
}

void TImage::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit MouseEntered(this);
}

void TImage::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuRequested(this, event->globalPos());
}
