#pragma once

#include <QDialog>

#include "platform/desktop/DesktopCenter.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

// The about box: the program's name and version beside its picture. Created once, hidden, and
// shown modally for as long as the program runs.
class TKAbout : public QDialog {
    Q_OBJECT
  public:
    explicit TKAbout(QWidget* parent = nullptr);

    // Shows the box and returns when it is hidden again; meanwhile every other window of the
    // program is disabled.
    void ShowModal();

    QFrame* const Panel1;
    QLabel* const Image1;
    QTextEdit* const Memo1;
    QPushButton* const Button1;

  private slots:
    void Button1Click();

  private:
    void SetUpWindow();
    void SetUpPanel();
    void SetUpMemo();
    void SetUpButton();

    DesktopCenterPlacement placement_;
};
