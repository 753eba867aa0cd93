/*
 * Answers the four screen metrics from public fields, so a test assigns a number at any time and
 * the next query returns it.
 */
#pragma once

#include "platform/desktop/Screen.h"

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
