#pragma once

#include <QWidget>

#include "platform/desktop/DesktopCenter.h"

class QPushButton;
class QTextEdit;

// The help window: usage notes the user may read, and even edit, while working with the Clips.
// Created once and only ever hidden, so its size, place and text last until the program ends.
class TKHelpMe : public QWidget {
    Q_OBJECT
  public:
    explicit TKHelpMe(QWidget* parent = nullptr);

    // Shows the window, or brings it to the front when it is already shown, and returns at once.
    void Show();

    QPushButton* const Button1;
    QTextEdit* const RichEdit1;

  private slots:
    void Button1Click();

  private:
    void SetUpWindow();
    void SetUpButton();
    void SetUpRichEdit();

    DesktopCenterPlacement placement_;
};
