#include "platform/clipboard/WaylandOffer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <cstring>
#include <functional>
#include <optional>
#include <typeinfo>

#include "platform/base/Error.h"
#include "platform/base/FileDescriptor.h"
#include "platform/clipboard/PipeTransfer.h"
#include "platform/clipboard/TransferLimits.h"

namespace {

// The Qt version whose clipboard data holds its offer right after the QMimeData part.
constexpr const char* kKnownQtVersion = "6.4.2";
constexpr const char* kQtMimeDataType = "N15QtWaylandClient16QWaylandMimeDataE";

std::optional<WaylandOffer::QtOffer> FindQtOffer() {
    if (std::strcmp(qVersion(), kKnownQtVersion) != 0) {
        return std::nullopt;
    }
    // Loaded already by Qt's Wayland platform, which keeps it for the program's life; never
    // loaded here.
    void* library = dlopen("libQt6WaylandClient.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        return std::nullopt;
    }
    const WaylandOffer::QtOffer functions{
        reinterpret_cast<decltype(WaylandOffer::QtOffer::startReceiving)>(dlsym(
            library, "_ZThn16_N15QtWaylandClient17QWaylandDataOffer14startReceivingERK7QStringi")),
        reinterpret_cast<decltype(WaylandOffer::QtOffer::mimeData)>(
            dlsym(library, "_ZThn16_N15QtWaylandClient17QWaylandDataOffer8mimeDataEv"))};
    dlclose(library);
    if (!functions.startReceiving || !functions.mimeData) {
        return std::nullopt;
    }
    return functions;
}

// Runs `step` on the interface thread, where Qt's Wayland objects live, and waits for it.
void OnInterfaceThread(const std::function<void()>& step) {
    if (QThread::currentThread() == qApp->thread()) {
        step();
    } else {
        QMetaObject::invokeMethod(qApp, step, Qt::BlockingQueuedConnection);
    }
}

}  // namespace

std::unique_ptr<WaylandOffer> WaylandOffer::Make() {
    const std::optional<QtOffer> qt = FindQtOffer();
    return qt ? std::unique_ptr<WaylandOffer>(new WaylandOffer(*qt)) : nullptr;
}

WaylandOffer::~WaylandOffer() = default;

std::optional<QStringList> WaylandOffer::Types() {
    // Qt holds the types from the compositor's events: no one is asked.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

bool WaylandOffer::Ask(const QString& type, int fd) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || std::strcmp(typeid(*data).name(), kQtMimeDataType) != 0) {
        return false;
    }
    void* offer =
        *reinterpret_cast<void* const*>(reinterpret_cast<const char*>(data) + sizeof(QMimeData));
    // The offer knows its data: a check that the layout is the one expected.
    if (!offer || qt_.mimeData(offer) != data) {
        return false;
    }
    qt_.startReceiving(offer, type, fd);
    return true;
}

QByteArray WaylandOffer::Read(const QString& type, const TCancelSignal& cancel) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw EPlatformError(QStringLiteral("The clipboard cannot be read: no pipe is left"));
    }
    const TFileDescriptor reading(ends[0]);
    bool asked = false;
    OnInterfaceThread([&] { asked = Ask(type, ends[1]); });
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
