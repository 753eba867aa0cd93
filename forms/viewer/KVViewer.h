#pragma once

#include <QWidget>

#include "forms/Services.h"
#include "platform/image/Bitmap.h"

class TImage;

// The full-image viewer: one Clip's picture at full size or reduced, or tiled over the screen.
// Created once, hidden; closing it only hides it, and the next request shows it again. Its
// client area always wraps the picture exactly.
class TKViewer : public QWidget {
    Q_OBJECT
  public:
    explicit TKViewer(Services services, QWidget* parent = nullptr);

    // Takes its own copy of the picture and fits the window to it.
    void AssignPicture(const TBitmap& picture);
    // Shows the picture just assigned in the normal view, centred on the work area, whether the
    // viewer was hidden or showing either view.
    void Show();

    void DrawOrig(int t, int l);
    void DrawTile();

    TImage* const imQV;
    // The normal view's picture, to come back to from the tiled view.
    TBitmap bmp;
    // Where the window stood when the request came; the normal view returns there.
    int ot = 0;
    int ol = 0;
    bool tiled = false;

  signals:
    // The user began to drag the picture out of the window.
    void PictureDragRequested();

  public slots:
    void FormShow();
    void imQVClick();
    void imQVMouseDown(TImage* sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                       QPoint position);
    void imQVMouseEnter();

  private:
    void SetUpWindow();
    QPoint CentredOnWorkArea() const;

    Services services_;
};
