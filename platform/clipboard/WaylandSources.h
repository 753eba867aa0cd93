#pragma once

#include <QString>
#include <functional>
#include <memory>

struct wl_data_source;
struct wl_data_source_listener;
class PipeServer;

// How one of the program's data sources serves a type apart from Qt: it takes `fd` and has the
// type's bytes written down it through the pipe server, now or once they are made, never waiting
// on the window's thread; false for a type left to Qt, `fd` untouched.
using TServeType = std::function<bool(const QString& type, int fd)>;

// Qt answers each Wayland request for a data source's data (a paste in another program, a drop)
// with one blocking write of the whole, on the window's thread: a reader that stops reading
// freezes the window, and every later request waits behind it. The data source Qt makes while
// `make` runs (setting the clipboard, starting a drag) is served apart from Qt instead, for the
// types `serve` takes; Qt keeps the source and every other part of it. `serve` is held weakly:
// once its owner lets go, a request gets nothing. Whether the source was served so: when Qt
// made none while `make` ran, Qt serves it, and the program says so once on standard error.
// A null `serve` (Qt serves everything, as off Wayland) just runs `make`. Interface thread.
bool ServeWaylandSourceMadeBy(const std::shared_ptr<const TServeType>& serve,
                              const std::function<void()>& make);

// The server every Wayland data source of the program writes through.
PipeServer& WaylandPipeServer();

// For the hook: the program's listener for a data source Qt made with listener `qt` while one
// is awaited; null otherwise.
const wl_data_source_listener* TakeDataSource(wl_data_source* source,
                                              const wl_data_source_listener* qt);
