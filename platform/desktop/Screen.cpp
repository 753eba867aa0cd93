#include "platform/desktop/Screen.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace {
// Used while no window manager has told us the size of its frames.
constexpr int kDefaultCaptionHeight = 23;
constexpr int kDefaultBorderWidth = 1;

// The frame the window manager draws around our windows; only known once it has framed one
// (offscreen, on a bare X server, or before the first window is mapped it is not).
std::optional<QMargins> KnownWindowFrame() {
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && !window->frameMargins().isNull()) {
            return window->frameMargins();
        }
    }
    return std::nullopt;
}
}  // namespace

QRect QtScreen::WorkArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize QtScreen::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

// The caption bar and one border together make the frame's top edge.
int QtScreen::CaptionHeight() const {
    const std::optional<QMargins> frame = KnownWindowFrame();
    return frame ? std::max(frame->top() - frame->left(), 0) : kDefaultCaptionHeight;
}

int QtScreen::BorderWidth() const {
    const std::optional<QMargins> frame = KnownWindowFrame();
    return frame ? frame->left() : kDefaultBorderWidth;
}
