#include "platform/clipboard/WaylandSelection.h"

#include <wayland-client-protocol.h>

#include <QClipboard>
#include <QGuiApplication>
#include <map>

// Everything here runs on the interface thread, as the data devices' events do.
namespace {

// The clipboard's offer as the last selection event gave it, and the data Qt's clipboard showed
// right after Qt had taken it.
struct TSelection {
    wl_data_offer* offer = nullptr;
    const QMimeData* qtData = nullptr;
};

TSelection& Current() {
    static TSelection selection;
    return selection;
}

std::map<wl_data_device*, const wl_data_device_listener*>& Devices() {
    static std::map<wl_data_device*, const wl_data_device_listener*> devices;
    return devices;
}

// What Qt's clipboard shows; nothing while the application object is not there yet.
const QMimeData* QtClipboardData() {
    return qApp ? QGuiApplication::clipboard()->mimeData() : nullptr;
}

const wl_data_device_listener& Qt(wl_data_device* device) {
    return *Devices().at(device);
}

void DataOffer(void* data, wl_data_device* device, wl_data_offer* offer) {
    if (const auto call = Qt(device).data_offer) {
        call(data, device, offer);
    }
}

void Enter(void* data, wl_data_device* device, uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y, wl_data_offer* offer) {
    if (const auto call = Qt(device).enter) {
        call(data, device, serial, surface, x, y, offer);
    }
}

void Leave(void* data, wl_data_device* device) {
    if (const auto call = Qt(device).leave) {
        call(data, device);
    }
}

void Motion(void* data, wl_data_device* device, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    if (const auto call = Qt(device).motion) {
        call(data, device, time, x, y);
    }
}

void Drop(void* data, wl_data_device* device) {
    if (const auto call = Qt(device).drop) {
        call(data, device);
    }
}

// Qt destroys the offer it held before and takes this one: what its clipboard shows after that
// is what this offer's data looks like to the program.
void Selection(void* data, wl_data_device* device, wl_data_offer* offer) {
    if (const auto call = Qt(device).selection) {
        call(data, device, offer);
    }
    Current() = offer ? TSelection{offer, QtClipboardData()} : TSelection{};
}

const wl_data_device_listener kFollowingListener = {DataOffer, Enter, Leave,
                                                    Motion,    Drop,  Selection};

}  // namespace

const wl_data_device_listener* FollowDataDevice(wl_data_device* device,
                                                const wl_data_device_listener* qt) {
    Devices().insert_or_assign(device, qt);
    return &kFollowingListener;
}

bool FollowsDataDevice() {
    return !Devices().empty();
}

bool AskClipboardOffer(const QString& type, int fd) {
    const TSelection& current = Current();
    if (!current.offer || !current.qtData || QtClipboardData() != current.qtData) {
        return false;
    }
    wl_data_offer_receive(current.offer, type.toUtf8().constData(), fd);
    return true;
}
