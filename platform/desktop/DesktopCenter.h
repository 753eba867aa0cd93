#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The desktop: the area of all monitors together.
QRect DesktopArea();

// Where a window of the given outer size goes when centred on the desktop: half the desktop
// less half the window (truncating), but never above or left of the desktop's edges.
QPoint DesktopCenter(const QRect& desktop, const QSize& outerSize);

// A window placed by the desktop-centre rule: centred the first time it is shown, and from then
// on left where it was when it was last hidden.
class DesktopCenterPlacement {
  public:
    // The caption and borders a window of this desktop adds around its client area; the real
    // frame is only known once the window manager has shown the window.
    static constexpr QSize kFrameAllowance{16, 39};

    // Call before each show.
    void BeforeShow(QWidget& window);

  private:
    bool placed_ = false;
};
