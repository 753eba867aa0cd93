#include "platform/clipboard/WaylandOffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <functional>

#include "platform/base/Error.h"
#include "platform/base/FileDescriptor.h"
#include "platform/clipboard/PipeTransfer.h"
#include "platform/clipboard/TransferLimits.h"
#include "platform/clipboard/WaylandSelection.h"

namespace {

// Runs `step` on the interface thread, where Qt's Wayland objects live, and waits for it.
void OnInterfaceThread(const std::function<void()>& step) {
    if (QThread::currentThread() == qApp->thread()) {
        step();
    } else {
        QMetaObject::invokeMethod(qApp, step, Qt::BlockingQueuedConnection);
    }
}

}  // namespace

std::optional<QStringList> WaylandOffer::Types() {
    // Qt holds the types from the compositor's events: no one is asked.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

QByteArray WaylandOffer::Read(const QString& type, const TCancelSignal& cancel) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw EPlatformError(QStringLiteral("The clipboard cannot be read: no pipe is left"));
    }
    const TFileDescriptor reading(ends[0]);
    bool asked = false;
    OnInterfaceThread([&] { asked = AskClipboardOffer(type, ends[1]); });
    // The request carried a copy of the writing end: the program offering the data holds the
    // only one left, so the pipe ends when it has written all, or has gone. Wayland tells the
    // two apart by nothing: Qt drops its offer whenever the window loses the keyboard, and the
    // compositor sends a new one when it comes back, so the data of a program that died
    // half-way fails to decode instead.
    close(ends[1]);
    if (!asked) {
        throw EPlatformError(TransferMessages::OwnerGone());
    }
    return ReadPipe(reading.Get(), TTransferLimits{}, &cancel);
}
