#include "platform/desktop/Application.h"

#include <new>

#include "platform/base/Error.h"
#include "platform/desktop/Dialogs.h"

namespace {

// Any exception may reach the event loop; letting one through would end the program and lose
// every unsaved Clip.
QString UnexpectedErrorText() {
    return QStringLiteral("An unexpected error stopped this command");
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TApplication* TApplication::Instance() {
    return qobject_cast<TApplication*>(qApp);
}

void TApplication::SetTitle(const QString& title) {
    title_ = title;
    // Not the display name: Qt appends that to every window caption that does not already end
    // with it, which would turn "Vistrel Help" into "Vistrel Help — Vistrel".
    setApplicationName(title);
}

Dialogs& TApplication::DialogsInUse() const {
    Q_ASSERT(dialogs_);
    return *dialogs_;
}

void TApplication::Terminate() {
    if (terminateStep_) {
        terminateStep_();
    } else {
        // Not quit(): since Qt 6 it closes every window first, which would run the main
        // window's close handler and ask its question a second time.
        exit(0);
    }
}

void TApplication::ShowException(const QString& message) {
    QString text = message;
    if (!text.endsWith('.')) {
        text += '.';
    }
    DialogsInUse().ShowMessageBox({text, title_, Dialogs::Buttons::OK, Dialogs::Icon::Error});
}

void TApplication::ShowMessage(const QString& text) {
    DialogsInUse().ShowMessageBox({text, title_, Dialogs::Buttons::OK, Dialogs::Icon::None});
}

void TApplication::RunReported(const std::function<void()>& step) {
    try {
        step();
    } catch (const EPlatformError& error) {
        ShowException(error.Message());
    } catch (const std::bad_alloc&) {
        ShowException(tr("Out of memory"));
    } catch (const std::exception& error) {
        // Not raised for the user: the box stays plain, the details go to the log.
        qWarning("Unexpected error: %s", error.what());
        ShowException(UnexpectedErrorText());
    } catch (...) {
        qWarning("Unexpected error of an unknown type");
        ShowException(UnexpectedErrorText());
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunReported([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
