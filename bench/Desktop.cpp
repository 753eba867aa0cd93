/*
 * Runs the program's real windows for benchmarks and times commands on them. A TBenchProgram
 * builds the windows, makes its own dialogs the application's and waits for a first paint, so that
 * none of this falls into a measurement. TimeCommand then drains the journal before and after each
 * timed command. The list of live programs is shared state: it decides whose dialogs the
 * application uses when one of several programs ends.
 */
#include "Desktop.h"

#include <QCoreApplication>
#include <QTest>
#include <limits>
#include <vector>

#include "Harness.h"
#include "forms/main/Kestova.h"
#include "forms/viewer/KVViewer.h"
#include "platform/desktop/Application.h"
#include "support/KestovaProbe.h"

namespace {

// The programs alive, oldest first: the dialogs in use are the newest one's.
std::vector<TBenchProgram*>& LivePrograms() {
    static std::vector<TBenchProgram*> programs;
    return programs;
}

}  // namespace

Dialogs::Answer TBenchDialogs::ShowMessageBox(const Message& message) {
    switch (message.buttons) {
        case Buttons::OK:
        case Buttons::OKCancel:
            return Answer::OK;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
    }
    // Reached only by a value outside the enumeration.
    return Answer::OK;
}

std::optional<TColor> TBenchDialogs::PickColor(TColor /*initial*/) {
    return std::nullopt;
}

std::optional<QString> TBenchDialogs::PickSaveFile(const SavePicture& /*settings*/) {
    return saveName;
}

TBenchProgram::TBenchProgram(TJournal journal)
    : windows_(
          std::make_unique<ProgramWindows>(Services{dialogs, screen_, clipboard_, dragging_})) {
    LivePrograms().push_back(this);
    TApplication::Instance()->SetDialogs(&dialogs);
    // The session ends before the window is shown, so no command ever runs with the journal on.
    if (journal == TJournal::Off) {
        KestovaProbe(Window()).EndSession();
    }
    Window().show();
    if (!QTest::qWaitForWindowExposed(&Window())) {
        qFatal("The main window was never shown");
    }
    PaintNow(Window());
}

TBenchProgram::~TBenchProgram() {
    // Ending the session needs the window, so it comes before the windows go. The application is
    // then pointed at the newest program left, or at nothing, before this one's dialogs are
    // destroyed. With A made before B, ending A leaves B's dialogs in use, and ending B first
    // brings back A's.
    KestovaProbe(Window()).EndSession();
    windows_.reset();
    std::erase(LivePrograms(), this);
    TApplication::Instance()->SetDialogs(LivePrograms().empty() ? nullptr
                                                                : &LivePrograms().back()->dialogs);
}

std::unique_ptr<TBenchProgram> ProgramKeepingPictures(TJournal journal) {
    // The largest count of megabytes whose bytes still fit a qint64: 2^63 - 1 divided by 2^20
    // gives 8796093022207.
    static const QByteArray kUnbounded =
        QByteArray::number(std::numeric_limits<qint64>::max() / (qint64(1) << 20));
    const char* const variable = "VISTREL_PIXEL_BUDGET_MB";
    // qgetenv returns an empty array for an unset variable and for an empty one, so this flag is
    // needed to restore the right state.
    const bool wasSet = qEnvironmentVariableIsSet(variable);
    const QByteArray before = qgetenv(variable);
    qputenv(variable, kUnbounded);
    auto program = std::make_unique<TBenchProgram>(journal);
    if (wasSet) {
        qputenv(variable, before);
    } else {
        qunsetenv(variable);
    }
    return program;
}

void SettleJournal(TBenchProgram& program) {
    KestovaProbe(program.Window()).FlushJournal();
    ProcessEvents();
}

double TimeCommand(TBenchProgram& program, const std::function<void()>& command, TUntil until,
                   const std::function<void()>& busyWith) {
    SettleJournal(program);
    // The journal is not settled again after this, since its writing is meant to overlap the
    // command.
    if (busyWith) {
        busyWith();
        ProcessEvents();
    }
    const double ms = Timed([&] {
        command();
        ProcessEvents();
        // The flush is inside the timed part, so the result includes the wait for the disk.
        if (until == TUntil::Synced) {
            KestovaProbe(program.Window()).FlushJournal();
        }
    })();
    SettleJournal(program);
    return ms;
}

QString CommandName(const QString& command, TJournal journal, TUntil until,
                    const QString& reference) {
    // Synced is tested first, so such a name does not mention the journal: "paste until synced vs
    // QClipboard".
    if (until == TUntil::Synced) {
        return command + QStringLiteral(" until synced vs ") + reference;
    }
    if (journal == TJournal::On) {
        return command + QStringLiteral(", journal on, vs ") + reference;
    }
    return command + QStringLiteral(" vs ") + reference;
}

void ProcessEvents() {
    // Returns once nothing is pending, and takes up no new events after 50 ms.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void PaintNow(QWidget& widget) {
    // repaint() paints before it returns, where update() would only queue a paint.
    widget.repaint();
}

namespace {

class TPaintWatch : public QObject {
  public:
    explicit TPaintWatch(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~TPaintWatch() override { widget_.removeEventFilter(this); }
    bool Painted() const { return painted_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The paint runs as soon as this returns, before the event loop gives control back.
        if (watched == &widget_ && event->type() == QEvent::Paint) {
            painted_ = true;
        }
        // False passes the event on, so the widget still paints.
        return false;
    }

  private:
    QWidget& widget_;
    bool painted_ = false;
};

}  // namespace

void WaitForPaint(QWidget& widget) {
    // Only a paint after this point counts, so call it while one is still due; otherwise the loop
    // sleeps until the next.
    const TPaintWatch watch(widget);
    while (!watch.Painted()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
