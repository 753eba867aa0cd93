#pragma once

#include <QString>
#include <functional>
#include <memory>

class CopyStream;

// Whether the program runs on a Wayland compositor.
bool OnWayland();

// The bytes of `type` that a data source of this program gives another program, made as the
// reader takes them; null for a type left to Qt.
using TStreamOfType = std::function<std::unique_ptr<CopyStream>(const QString& type)>;

// Qt answers each Wayland request for a data source's data (a paste in another program, a drop)
// with one blocking write of the whole, on the window's thread: a reader that stops reading
// freezes the window, and every later request waits behind it. The data source Qt makes while
// `make` runs (setting the clipboard, starting a drag) is served apart from Qt instead, for the
// types `streams` gives: on a thread of the program's own, each reader at its own pace. Qt keeps
// the source and every other part of it. `streams` is held weakly: once its owner lets go, a
// request gets nothing. Elsewhere than on Wayland `make` just runs.
void ServeWaylandSourceMadeBy(const std::shared_ptr<const TStreamOfType>& streams,
                              const std::function<void()>& make);
