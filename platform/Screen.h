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

// Metrics given by numbers, for tests.
class FixedScreen : public Screen {
  public:
    QRect workArea{0, 0, 1920, 1040};
    QSize screenSize{1920, 1080};
    int captionHeight = 23;
    int borderWidth = 1;

    QRect WorkArea() const override { return workArea; }
    QSize ScreenSize() const override { return screenSize; }
    int CaptionHeight() const override { return captionHeight; }
    int BorderWidth() const override { return borderWidth; }
};
