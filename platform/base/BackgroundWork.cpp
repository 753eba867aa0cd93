#include "platform/base/BackgroundWork.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <exception>
#include <thread>

#include "platform/base/CancelSignal.h"

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

// Holds off the user's commands while the work runs; the pointer entering a Clip selects it
// when rollover is on, so it is held off as well. Escape asks the work to give up.
class TInputHold : public QObject {
  public:
    explicit TInputHold(TCancelSignal& cancel) : cancel_(cancel) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TInputHold() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (!IsUserInput(event->type())) {
            return false;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel_.Raise();
        }
        // Ignored as well as filtered: a close or a drag that is merely filtered goes ahead.
        event->ignore();
        return true;
    }

  private:
    TCancelSignal& cancel_;
};

}  // namespace

void RunInBackground(const std::function<void(const TCancelSignal&)>& work) {
    TCancelSignal cancel;
    QEventLoop loop;
    std::exception_ptr error;
    const TInputHold hold(cancel);
    std::thread worker([&] {
        try {
            work(cancel);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (error) {
        std::rethrow_exception(error);
    }
}
