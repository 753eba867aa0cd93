#pragma once

#include <QString>

struct wl_proxy;

// Qt makes its Wayland data sources and data devices itself and hands each its listener, and
// offers no public way in: no way to answer another program's request for a copy off the
// window's thread, nor to ask the clipboard's offer for its data with a pipe of the program's
// own. The program's executable defines libwayland's wl_proxy_add_listener, exported so that
// Qt's Wayland library finds it before libwayland's, and hands every call here. Only public
// libwayland calls, no Qt internals.
using TAddListener = int (*)(wl_proxy* proxy, void (**implementation)(void), void* data);

// The program's definition calls this with every call it gets. Data sources made while the
// program awaits one, and data devices, get a listener of the program's own that passes on to
// Qt's what it does not handle itself; only on the interface thread (where Qt makes them and
// their events arrive), and only of the protocol version whose events the program knows.
// Every other call reaches libwayland as it came.
int AddListenerThroughHook(wl_proxy* proxy, void (**implementation)(void), void* data);

// Tells the hook which definition is the program's own; before the application object exists.
void RegisterWaylandHook(TAddListener definition);

// Why the hook is not in effect: not registered (a program other than the executable, such as
// the tests), not the definition the process's calls reach (a link option dropped the export),
// or libwayland's own not found; empty when it is.
QString WaylandHookFault();
