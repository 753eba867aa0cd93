#include "platform/clipboard/WaylandSources.h"

#include <unistd.h>
#include <wayland-client-protocol.h>

#include <map>

#include "platform/clipboard/ClipboardLog.h"
#include "platform/clipboard/PipeServer.h"

// Everything here runs on the interface thread: the hook hands over only the sources Qt makes
// there, and their events arrive there.
namespace {

struct TServedSource {
    const wl_data_source_listener* qt;
    std::weak_ptr<const TServeType> serve;
};

// Every event of a source served here comes here, so a source stays until it is cancelled (Qt
// destroys it then). One Qt destroys without a cancellation (a copy replaced by the next, a drag
// ended) stays, a few bytes, until a new source at its address takes its place: which sources
// Qt still holds is not known here.
std::map<wl_data_source*, TServedSource>& ServedSources() {
    static std::map<wl_data_source*, TServedSource> sources;
    return sources;
}

// What the next data source Qt makes is served with, while `make` runs.
std::shared_ptr<const TServeType>& Awaited() {
    static std::shared_ptr<const TServeType> serve;
    return serve;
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
    const std::shared_ptr<const TServeType> serve = served.serve.lock();
    if (!serve) {
        close(fd);
    } else if (!(*serve)(QString::fromUtf8(type), fd)) {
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

const wl_data_source_listener* TakeDataSource(wl_data_source* source,
                                              const wl_data_source_listener* qt) {
    std::shared_ptr<const TServeType>& awaited = Awaited();
    if (!awaited) {
        return nullptr;
    }
    ServedSources().insert_or_assign(source, TServedSource{qt, awaited});
    awaited.reset();
    static int served = 0;
    qCInfo(lcClipboard) << "serving Wayland data source" << ++served;
    return &kServingListener;
}

PipeServer& WaylandPipeServer() {
    static PipeServer server;
    return server;
}

bool ServeWaylandSourceMadeBy(const std::shared_ptr<const TServeType>& serve,
                              const std::function<void()>& make) {
    if (!serve) {
        make();
        return false;
    }
    Awaited() = serve;
    make();
    const bool taken = !Awaited();
    Awaited().reset();
    static bool told = false;
    if (!taken && !std::exchange(told, true)) {
        qCWarning(lcClipboard) << "falling back to Qt's clipboard: Qt made no data source the "
                                  "program could serve; Qt serves copies and drags itself";
    }
    return taken;
}
