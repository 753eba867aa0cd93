#pragma once

#include <QRect>
#include <QSize>

// The screen metrics the windows are laid out by.
class Screen {
  public:
    virtual ~Screen() = default;
    // The primary screen's work area: the screen less the panels and docks of the desktop.
    virtual QRect WorkArea() const = 0;
    // The primary screen's full size.
    virtual QSize ScreenSize() const = 0;
    // Height of a window's caption bar and width of its sizing border.
    virtual int CaptionHeight() const = 0;
    virtual int BorderWidth() const = 0;
};

// The metrics of the desktop the program runs on.
class QtScreen : public Screen {
  public:
    QRect WorkArea() const override;
    QSize ScreenSize() const override;
    int CaptionHeight() const override;
    int BorderWidth() const override;
};
