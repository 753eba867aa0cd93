/*
 * Works out a centred position on the area of all monitors and moves a window there before its
 * first show only.
 */
#include "platform/desktop/DesktopCenter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect DesktopArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

QPoint DesktopCenter(const QRect& desktop, const QSize& outerSize) {
    const int left = desktop.left() + desktop.width() / 2 - outerSize.width() / 2;
    const int top = desktop.top() + desktop.height() / 2 - outerSize.height() / 2;
    // A window 1200 wide on a desktop 1000 wide starting at 0 gives 500 - 600 = -100, raised to 0.
    return {std::max(left, desktop.left()), std::max(top, desktop.top())};
}

void DesktopCenterPlacement::BeforeShow(QWidget& window) {
    if (placed_) {
        return;
    }
    window.move(DesktopCenter(DesktopArea(), window.size() + kFrameAllowance));
    placed_ = true;
}
