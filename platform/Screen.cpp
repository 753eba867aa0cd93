#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Used while no window manager has told us the size of its frames.
constexpr int kDefaultCaptionHeight = 23;
constexpr int kDefaultBorderWidth = 1;
}  // namespace

QRect QtScreen::WorkArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize QtScreen::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

int QtScreen::CaptionHeight() const {
    return kDefaultCaptionHeight;
}

int QtScreen::BorderWidth() const {
    return kDefaultBorderWidth;
}
