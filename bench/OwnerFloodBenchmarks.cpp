// Another program taking and giving up the X clipboard in a loop, over a thousand times a
// second: the CPU the program spends on it, per thousand owner changes.
#include <xcb/xcb.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

#include "Desktop.h"
#include "Harness.h"
#include "platform/clipboard/SelectionNotify.h"

namespace {

constexpr int kChanges = 5000;
// The flood's pace: about 1,400 changes a second.
constexpr auto kBetweenChanges = std::chrono::microseconds(700);

double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Floods on a connection of its own, on the calling thread; the CPU this thread spent, in ms.
double Flood(int changes) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* clipboard =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
    const double start = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    for (int change = 0; change < changes; ++change) {
        xcb_set_selection_owner(connection, XCB_NONE, clipboard->atom, XCB_CURRENT_TIME);
        xcb_set_selection_owner(connection, window, clipboard->atom, XCB_CURRENT_TIME);
        xcb_flush(connection);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & ~0x80) == XCB_SELECTION_REQUEST) {
                // Refused at once, as an owner that has nothing to give does.
                NotifyRequestor(connection,
                                *reinterpret_cast<xcb_selection_request_event_t*>(event),
                                XCB_ATOM_NONE);
            }
            std::free(event);
        }
        std::this_thread::sleep_for(kBetweenChanges);
    }
    const double spent = CpuMs(CLOCK_THREAD_CPUTIME_ID) - start;
    std::free(clipboard);
    xcb_disconnect(connection);
    return spent;
}

// Lets the program's event loop run, without spinning, until `done` has been queued to it.
void RunUntil(const std::function<void(QEventLoop&)>& start) {
    QEventLoop loop;
    start(loop);
    loop.exec();
}

double ProgramCpuPerThousandChanges() {
    const double before = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    double flooder = 0;
    std::thread flood;
    RunUntil([&](QEventLoop& loop) {
        flood = std::thread([&flooder, &loop] {
            flooder = Flood(kChanges);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    });
    flood.join();
    // The question about the last owner, asked after the flood.
    RunUntil([](QEventLoop& loop) { QTimer::singleShot(300, &loop, &QEventLoop::quit); });
    return (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - before - flooder) * 1000 / kChanges;
}

std::vector<TBenchmark> OwnerFloodBenchmarks() {
    auto program = std::make_shared<TBenchProgram>();
    return {{QStringLiteral("owner flood: CPU per 1,000 changes vs a tenth of a second"), 1.0,
             [program] { return ProgramCpuPerThousandChanges(); }, [] { return 100.0; },
             QStringLiteral("ms of a core")}};
}

const bool registered = RegisterBenchmarkGroup({"flood", OwnerFloodBenchmarks});

}  // namespace
