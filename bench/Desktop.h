#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "forms/Program.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/Dragging.h"
#include "platform/desktop/Dialogs.h"
#include "platform/desktop/Screen.h"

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

// Whether a program keeps its session journal. It always does; with it off, its session has
// ended as when the program ends on purpose, so commands run as they did before the journal.
enum class TJournal { On, Off };

// The program's windows as start-up builds them, on the benchmark's display, with the real
// screen and clipboard; the main window is shown and painted once. Its session ends with it,
// so no benchmark leaves pictures on disk for the next.
class TBenchProgram {
  public:
    explicit TBenchProgram(TJournal journal = TJournal::On);
    ~TBenchProgram();
    TBenchProgram(const TBenchProgram&) = delete;
    TBenchProgram& operator=(const TBenchProgram&) = delete;

    TfKestova& Window() { return *windows_->fKestova; }
    TKViewer& Viewer() { return *windows_->KViewer; }
    TBenchDialogs dialogs;

  private:
    QtScreen screen_;
    QtClipboard clipboard_;
    QtDragging dragging_;
    std::unique_ptr<ProgramWindows> windows_;
};

// A program whose pictures all stay in memory, whatever the machine's memory: a command timed
// on it never waits for a picture to come back from the journal.
std::unique_ptr<TBenchProgram> ProgramKeepingPictures(TJournal journal);

// Waits until the journal of `program` has written everything it was given, and lets its
// reports in.
void SettleJournal(TBenchProgram& program);

// Until when a command is timed: until it returns and the event that follows it has handed the
// board to the journal, which writes it on its own thread; or until the journal has synced it.
enum class TUntil { Returned, Synced };

// The milliseconds `command` takes on `program`, until `until`. The journal has written all it
// had before the command starts, and all the command gave it before this returns, so the
// journal's work of one side never falls into the time of the other. `busyWith`, when given,
// runs untimed just before the command and is handed to the journal, which is then writing what
// it changed while the command runs.
double TimeCommand(TBenchProgram& program, const std::function<void()>& command, TUntil until,
                   const std::function<void()>& busyWith = nullptr);

// "drop 20 files, journal on, vs djpeg": the benchmark's name for `command` timed so.
QString CommandName(const QString& command, TJournal journal, TUntil until,
                    const QString& reference);

// Lets what is queued run: paints, clipboard requests and replies.
void ProcessEvents();
// Paints a widget and its children now, as the first paint after a change does.
void PaintNow(QWidget& widget);
// Runs the event loop until the widget has been painted, as a window just shown is.
void WaitForPaint(QWidget& widget);
