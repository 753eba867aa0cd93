#include "platform/clipboard/WaylandHook.h"

#include <dlfcn.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clipboard/WaylandSelection.h"
#include "platform/clipboard/WaylandSources.h"

namespace {

// The version of wl_data_device_manager whose events the program's listeners cover: an object
// of a newer one may get events past the end of them, so its listener passes through untouched.
constexpr uint32_t kKnownVersion = 3;

std::atomic<TAddListener> registered{nullptr};

TAddListener LibwaylandAddListener() {
    static const auto found =
        reinterpret_cast<TAddListener>(dlsym(RTLD_NEXT, "wl_proxy_add_listener"));
    return found;
}

// Qt's Wayland objects of the clipboard live on the application's thread, the process's first.
bool OnInterfaceThread() {
    return gettid() == getpid();
}

bool OfClass(const wl_proxy* proxy, const wl_interface& interface) {
    return std::strcmp(wl_proxy_get_class(const_cast<wl_proxy*>(proxy)), interface.name) == 0;
}

using TImplementation = void (**)(void);

// A listener of the program's own, or Qt's where it has none for the object.
template <typename Listener>
TImplementation Either(const Listener* own, TImplementation qt) {
    return own ? reinterpret_cast<TImplementation>(const_cast<Listener*>(own)) : qt;
}

// The listener the proxy gets: the program's own for an object it follows, else Qt's.
TImplementation Taken(wl_proxy* proxy, TImplementation qt) {
    // The class first: it never changes, and calls from other threads must touch nothing else.
    const bool source = OfClass(proxy, wl_data_source_interface);
    if (!(source || OfClass(proxy, wl_data_device_interface)) || !OnInterfaceThread() ||
        wl_proxy_get_version(proxy) > kKnownVersion) {
        return qt;
    }
    if (source) {
        return Either(TakeDataSource(reinterpret_cast<wl_data_source*>(proxy),
                                     reinterpret_cast<const wl_data_source_listener*>(qt)),
                      qt);
    }
    return Either(FollowDataDevice(reinterpret_cast<wl_data_device*>(proxy),
                                   reinterpret_cast<const wl_data_device_listener*>(qt)),
                  qt);
}

}  // namespace

int AddListenerThroughHook(wl_proxy* proxy, void (**implementation)(void), void* data) {
    const TAddListener add = LibwaylandAddListener();
    if (!add) {
        // Only a caller linked with libwayland gets here: without it nothing can go on.
        std::fputs("Vistrel: libwayland's wl_proxy_add_listener cannot be found\n", stderr);
        std::abort();
    }
    return add(proxy, Taken(proxy, implementation), data);
}

void RegisterWaylandHook(TAddListener definition) {
    registered = definition;
}

QString WaylandHookFault() {
    const TAddListener own = registered;
    if (!own) {
        return QStringLiteral("this program does not define wl_proxy_add_listener");
    }
    if (!LibwaylandAddListener()) {
        return QStringLiteral("libwayland's wl_proxy_add_listener cannot be found");
    }
    if (reinterpret_cast<TAddListener>(dlsym(RTLD_DEFAULT, "wl_proxy_add_listener")) != own) {
        return QStringLiteral(
            "the program's wl_proxy_add_listener is not the one in effect (not exported)");
    }
    return {};
}
