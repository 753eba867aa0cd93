#include "Desktop.h"

#include <QCoreApplication>
#include <QTest>

#include "forms/main/Kestova.h"
#include "forms/viewer/KVViewer.h"
#include "platform/Application.h"

Dialogs::Answer TBenchDialogs::ShowMessageBox(const Message& message) {
    switch (message.buttons) {
        case Buttons::OK:
        case Buttons::OKCancel:
            return Answer::OK;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
    }
    return Answer::OK;
}

std::optional<TColor> TBenchDialogs::PickColor(TColor /*initial*/) {
    return std::nullopt;
}

std::optional<QString> TBenchDialogs::PickSaveFile(const SavePicture& /*settings*/) {
    return saveName;
}

TBenchProgram::TBenchProgram()
    : windows_(std::make_unique<ProgramWindows>(Services{dialogs, screen_, clipboard_})) {
    TApplication::Instance()->SetDialogs(&dialogs);
    Window().show();
    if (!QTest::qWaitForWindowExposed(&Window())) {
        qFatal("The main window was never shown");
    }
    PaintNow(Window());
}

TBenchProgram::~TBenchProgram() {
    windows_.reset();
    TApplication* app = TApplication::Instance();
    if (&app->DialogsInUse() == &dialogs) {
        app->SetDialogs(nullptr);
    }
}

void ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void PaintNow(QWidget& widget) {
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
        return false;
    }

  private:
    QWidget& widget_;
    bool painted_ = false;
};

}  // namespace

void WaitForPaint(QWidget& widget) {
    const TPaintWatch watch(widget);
    while (!watch.Painted()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
