#include "platform/widgets/Image.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

QSize ProportionalSize(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
    const double aspect = static_cast<double>(pictureWidth) / pictureHeight;
    if (pictureWidth > pictureHeight) {
        return {boxWidth, static_cast<int>(boxWidth / aspect)};
    }
    return {static_cast<int>(boxHeight * aspect), boxHeight};
}

namespace {

// Area-averaging a 24-megapixel picture down to a thumbnail takes about 100 ms, so a large
// picture is first sampled down to a few times the target size, which costs next to nothing;
// the averaging over those samples still smooths the result.
constexpr int kSamplesPerSide = 4;

QImage Rendering(const QImage& picture, QSize target) {
    if (picture.size() == target) {
        return picture;
    }
    const QSize sampled = target * kSamplesPerSide;
    const QImage source =
        picture.width() > sampled.width() && picture.height() > sampled.height()
            ? picture.scaled(sampled, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            : picture;
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const TBitmap& picture) {
    SetStandIn(picture, QSize(picture.Width(), picture.Height()));
}

void TImage::SetStandIn(const TBitmap& reduced, QSize fullSize) {
    picture_.Assign(reduced);
    pictureSize_ = fullSize;
    PictureChanged();
}

void TImage::ClearPicture() {
    picture_.Clear();
    PictureChanged();
}

void TImage::PictureChanged() {
    rendering_ = QImage();
    // A change in place (a flood) keeps the size a stand-in stands for; a picture made anew
    // where there was none has its own.
    if (picture_.Empty() || pictureSize_.isEmpty()) {
        pictureSize_ = QSize(picture_.Width(), picture_.Height());
    }
    update();
}

QRect TImage::DrawnRect() const {
    if (picture_.Empty()) {
        return {};
    }
    if (Stretch && Proportional) {
        return QRect(QPoint(0, 0), ProportionalSize(pictureSize_.width(), pictureSize_.height(),
                                                    width(), height()));
    }
    if (Stretch) {
        return rect();
    }
    return QRect(0, 0, picture_.Width(), picture_.Height());
}

QImage TImage::Rendered() const {
    const QRect target = DrawnRect();
    if (!rendering_.isNull() || target.isEmpty()) {
        return rendering_;
    }
    return Rendering(picture_.Image(), target.size());
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    const QRect target = DrawnRect();
    if (target.isEmpty()) {
        return;
    }
    // The rendering is made at device resolution, so on a high-density screen a thumbnail is
    // as sharp as the picture allows instead of enlarged from a logical-size copy.
    const qreal ratio = devicePixelRatioF();
    if (rendering_.isNull() || rendering_.devicePixelRatio() != ratio) {
        rendering_ = Rendering(picture_.Image(), (QSizeF(target.size()) * ratio).toSize());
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
        pressPosition_ = event->position().toPoint();
        pressModifiers_ = event->modifiers();
    }
    emit MouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint moved = event->position().toPoint() - pressPosition_;
    if (!leftPressed_ || !(event->buttons() & Qt::LeftButton) ||
        moved.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // A press that moved this far is a drag gesture, not a click; a drag that runs takes the
    // button's release with it anyway.
    leftPressed_ = false;
    emit DragRequested(this, pressModifiers_);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release on the control, as a button sees it.
    const bool click = event->button() == Qt::LeftButton && leftPressed_ &&
                       rect().contains(event->position().toPoint());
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
