#pragma once

#include <QScrollArea>

// The grid's scroll box. Its content is a plain widget that holds the thumbnails and frames at
// grid coordinates; the scroll range follows the controls placed on it.
class TScrollbox : public QScrollArea {
    Q_OBJECT
  public:
    explicit TScrollbox(QWidget* parent = nullptr);

    // The parent of the Clips' controls.
    QWidget* Content() const { return widget(); }
    // Sizes the content to reach the right and bottom edges of its furthest control.
    void FitContent();

    int VertPosition() const;
    void SetVertPosition(int position);
    int HorzPosition() const;
    void SetHorzPosition(int position);
};
