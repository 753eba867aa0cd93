#pragma once

#include <QImage>

// An image's rows as 32-bit pixels (QRgb, not premultiplied), for the copy formats to take one
// row at a time. Rows of another format are converted as they are asked for, so a copy never
// holds a second whole picture.
class CopyPixels {
  public:
    explicit CopyPixels(QImage image);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool HasAlpha() const { return alpha_; }
    // Valid until the next call. Throws the platform's error when the memory for a converted row
    // cannot be had.
    const QRgb* Row(int y);

  private:
    QImage image_;
    bool alpha_;
    QImage::Format wanted_;
    QImage converted_;
};
