#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <utility>

class Dialogs;

// The application object: its title, the end of the run and the default error handler, which
// reports an error raised inside any event in the error box and lets the program go on.
class TApplication : public QApplication {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);

    static TApplication* Instance();

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    Dialogs& DialogsInUse() const;

    // Ends the message loop without closing the windows; they are freed afterwards.
    void Terminate();
    // Replaces what Terminate does (nothing given: end the message loop), so a test can see
    // the end of the run requested without ending the test program.
    void SetTerminateStep(std::function<void()> step) { terminateStep_ = std::move(step); }

    // The error box: caption the title, the message with a full stop, an error icon, OK.
    void ShowException(const QString& message);
    // A plain message box captioned with the title.
    void ShowMessage(const QString& text);

    // Runs a step and reports any error it raises in the error box instead of passing it on;
    // used for the steps that must complete whatever happens (creating and destroying windows).
    void RunReported(const std::function<void()>& step);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    QString title_;
    Dialogs* dialogs_ = nullptr;
    std::function<void()> terminateStep_;
};
