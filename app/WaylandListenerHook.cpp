#include <wayland-client-core.h>

#include "platform/clipboard/WaylandHook.h"

// Exported from the executable alone (see CMakeLists.txt), so Qt's Wayland library, loaded
// later, reaches this definition before libwayland's.
extern "C" __attribute__((visibility("default"))) int wl_proxy_add_listener(
    wl_proxy* proxy, void (**implementation)(void), void* data) {
    return AddListenerThroughHook(proxy, implementation, data);
}
