#pragma once

#include <QWidget>
#include <memory>

#include "forms/Program.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"

class TfKestova;
class TKViewer;

// Dialogs that answer at once, as a user clicking the first button would, so commands can be
// timed without anyone at the screen. The save dialog gives `saveName`.
class TBenchDialogs : public Dialogs {
  public:
    Answer ShowMessageBox(const Message& message) override;
    std::optional<TColor> PickColor(TColor initial) override;
    std::optional<QString> PickSaveFile(const SavePicture& settings) override;

    QString saveName;
};

// The program's windows as start-up builds them, on the benchmark's display, with the real
// screen and clipboard; the main window is shown and painted once.
class TBenchProgram {
  public:
    TBenchProgram();
    ~TBenchProgram();

    TfKestova& Window() { return *windows_->fKestova; }
    TKViewer& Viewer() { return *windows_->KViewer; }
    TBenchDialogs dialogs;

  private:
    QtScreen screen_;
    QtClipboard clipboard_;
    std::unique_ptr<ProgramWindows> windows_;
};

// Lets what is queued run: paints, clipboard requests and replies.
void ProcessEvents();
// Paints a widget and its children now, as the first paint after a change does.
void PaintNow(QWidget& widget);
// Runs the event loop until the widget has been painted, as a window just shown is.
void WaitForPaint(QWidget& widget);
