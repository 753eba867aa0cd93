#include "platform/clipboard/WaylandSources.h"

#include <dlfcn.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

#include <QGuiApplication>
#include <cstring>
#include <map>

#include "platform/clipboard/CopyEncoding.h"
#include "platform/clipboard/PipeServer.h"

// Qt makes its data sources' listener itself and answers requests in it. A data source is
// known only as Qt hands it its listener, so the program takes that call over (the program
// exports this function, and it comes before the Wayland library's), and gives the sources it
// serves a listener that serves their data and passes every other event to Qt's. All of it
// happens on the interface thread, where Qt makes its sources and where their events arrive.
namespace {

using TAddListener = int (*)(wl_proxy*, void (**)(void), void*);

struct TServedSource {
    const wl_data_source_listener* qt;
    std::weak_ptr<const TStreamOfType> streams;
};

// Every event of a source served here comes here, so a source stays until it is cancelled (Qt
// destroys it then). One Qt destroys without a cancellation (a copy replaced by the next, a drag
// ended) stays, a few bytes, until a new source at its address takes its place: which sources
// Qt still holds is not known here.
std::map<wl_data_source*, TServedSource>& ServedSources() {
    static std::map<wl_data_source*, TServedSource> sources;
    return sources;
}

// The streams the next data source Qt makes is served with, while `make` runs.
std::shared_ptr<const TStreamOfType>& Awaited() {
    static std::shared_ptr<const TStreamOfType> streams;
    return streams;
}

PipeServer& Server() {
    static PipeServer server;
    return server;
}

const TServedSource& Served(wl_data_source* source) {
    return ServedSources().at(source);
}

void Target(void* data, wl_data_source* source, const char* type) {
    if (const auto* qt = Served(source).qt; qt->target) {
        qt->target(data, source, type);
    }
}

void Send(void* data, wl_data_source* source, const char* type, int32_t fd) {
    const TServedSource& served = Served(source);
    const std::shared_ptr<const TStreamOfType> streams = served.streams.lock();
    if (!streams) {
        close(fd);
        return;
    }
    if (std::unique_ptr<CopyStream> stream = (*streams)(QString::fromUtf8(type))) {
        Server().Serve(fd, std::move(stream));
    } else {
        served.qt->send(data, source, type, fd);
    }
}

// Qt may destroy the source while it handles the cancellation.
void Cancelled(void* data, wl_data_source* source) {
    const wl_data_source_listener* qt = Served(source).qt;
    ServedSources().erase(source);
    qt->cancelled(data, source);
}

void DropPerformed(void* data, wl_data_source* source) {
    if (const auto* qt = Served(source).qt; qt->dnd_drop_performed) {
        qt->dnd_drop_performed(data, source);
    }
}

void Finished(void* data, wl_data_source* source) {
    if (const auto* qt = Served(source).qt; qt->dnd_finished) {
        qt->dnd_finished(data, source);
    }
}

void Action(void* data, wl_data_source* source, uint32_t action) {
    if (const auto* qt = Served(source).qt; qt->action) {
        qt->action(data, source, action);
    }
}

const wl_data_source_listener kServingListener = {Target,        Send,     Cancelled,
                                                  DropPerformed, Finished, Action};

}  // namespace

extern "C" __attribute__((visibility("default"))) int wl_proxy_add_listener(
    wl_proxy* proxy, void (**implementation)(void), void* data) {
    static const auto addListener =
        reinterpret_cast<TAddListener>(dlsym(RTLD_NEXT, "wl_proxy_add_listener"));
    std::shared_ptr<const TStreamOfType>& awaited = Awaited();
    if (awaited && std::strcmp(wl_proxy_get_class(proxy), wl_data_source_interface.name) == 0) {
        auto* source = reinterpret_cast<wl_data_source*>(proxy);
        ServedSources().insert_or_assign(
            source, TServedSource{reinterpret_cast<const wl_data_source_listener*>(implementation),
                                  awaited});
        awaited.reset();
        implementation = reinterpret_cast<void (**)(void)>(
            const_cast<wl_data_source_listener*>(&kServingListener));
    }
    return addListener(proxy, implementation, data);
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

void ServeWaylandSourceMadeBy(const std::shared_ptr<const TStreamOfType>& streams,
                              const std::function<void()>& make) {
    Awaited() = streams;
    make();
    Awaited().reset();
}
