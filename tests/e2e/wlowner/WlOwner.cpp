// A Wayland clipboard owner for the tests, in the ways real programs serve the clipboard: it can
// make the data slowly, write it in slow pieces, never write, die half-way, or write without
// end. A client may set the clipboard only while it has the keyboard, so it shows a window of a
// pixel until the compositor gives it the keyboard and takes the clipboard; it closes the window
// again, as wl-copy does, once a line comes on its standard input, so a test sees the keyboard
// leave the program and come back. It says "ready" on its standard output once it owns the
// clipboard, "closed" once the compositor has taken its window away, "asked" when a program asks
// it for the data, and ends when it loses the clipboard.
//
//   vistrel_wl_owner --file PATH [--type MIME] [--delay-ms N] [--silent] [--endless]
//                    [--piece BYTES] [--piece-delay-ms N] [--die-after BYTES]
//
// It dies half-way (--die-after) only for a reader that asks once its window has closed: a
// compositor's clipboard manager (weston's) reads each new offer at once, while the window is
// still there, and a test's program is the one to see the owner die.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "OwnerOptions.h"

#include "xdg-shell-client-protocol.h"

namespace {

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "vistrel_wl_owner: %s\n", why);
    std::exit(3);
}

struct Owner {
    explicit Owner(OwnerOptions given) : options(std::move(given)) {}

    void Connect() {
        display = wl_display_connect(nullptr);
        if (!display) {
            Fail("no Wayland display");
        }
        wl_registry* registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &kRegistryListener, this);
        wl_display_roundtrip(display);
        if (!compositor || !shm || !shell || !seat || !manager) {
            Fail("the compositor lacks a global this owner needs");
        }
        xdg_wm_base_add_listener(shell, &kShellListener, this);
        wl_keyboard_add_listener(wl_seat_get_keyboard(seat), &kKeyboardListener, this);
    }

    // A small window, until the keyboard comes to it.
    void ShowWindow() {
        surface = wl_compositor_create_surface(compositor);
        xdgSurface = xdg_wm_base_get_xdg_surface(shell, surface);
        xdg_surface_add_listener(xdgSurface, &kSurfaceListener, this);
        toplevel = xdg_surface_get_toplevel(xdgSurface);
        xdg_toplevel_set_title(toplevel, "clipboard owner");
        wl_surface_commit(surface);
    }

    void Attach() {
        const int size = 1;
        const int fd = memfd_create("owner", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, size * size * 4) != 0) {
            Fail("no shared memory");
        }
        void* pixels = mmap(nullptr, size * size * 4, PROT_WRITE, MAP_SHARED, fd, 0);
        std::memset(pixels, 0x80, size * size * 4);
        munmap(pixels, size * size * 4);
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size * size * 4);
        wl_buffer* buffer =
            wl_shm_pool_create_buffer(pool, 0, size, size, size * 4, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
        wl_surface_attach(surface, buffer, 0, 0);
        wl_surface_commit(surface);
    }

    void TakeClipboard(uint32_t serial) {
        wl_data_source* source = wl_data_device_manager_create_data_source(manager);
        wl_data_source_add_listener(source, &kSourceListener, this);
        wl_data_source_offer(source, options.type.c_str());
        wl_data_device_set_selection(wl_data_device_manager_get_data_device(manager, seat), source,
                                     serial);
        wl_display_flush(display);
        owning = true;
        Say("ready");
    }

    void CloseWindow() {
        xdg_toplevel_destroy(toplevel);
        xdg_surface_destroy(xdgSurface);
        wl_surface_destroy(surface);
        surface = nullptr;
        wl_display_roundtrip(display);
        Say("closed");
    }

    static void Say(const char* word) {
        std::printf("%s\n", word);
        std::fflush(stdout);
    }

    void Send(int fd, bool closedWhenAsked) {
        Say("asked");
        if (options.silent) {
            // Kept open and never written: the reader waits for the end that never comes.
            return;
        }
        SleepMs(options.delayMs);
        if (options.endless) {
            const std::vector<char> piece(options.piece, '\x5a');
            // Ends when the reader closes its end: SIGPIPE is ignored.
            while (write(fd, piece.data(), piece.size()) > 0) {
            }
            close(fd);
            return;
        }
        size_t sent = 0;
        while (sent < options.data.size()) {
            if (options.dieAfter && sent >= options.dieAfter && closedWhenAsked) {
                std::_Exit(1);
            }
            if (sent > 0) {
                SleepMs(options.pieceDelayMs);
            }
            const size_t length = std::min(options.piece, options.data.size() - sent);
            const ssize_t written = write(fd, options.data.data() + sent, length);
            if (written <= 0) {
                break;
            }
            sent += static_cast<size_t>(written);
        }
        close(fd);
    }

    int Run() {
        Connect();
        ShowWindow();
        pollfd sources[] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        while (!lost) {
            while (wl_display_prepare_read(display) != 0) {
                wl_display_dispatch_pending(display);
            }
            wl_display_flush(display);
            if (poll(sources, 2, -1) < 0 || !(sources[0].revents & POLLIN)) {
                wl_display_cancel_read(display);
            } else if (wl_display_read_events(display) < 0) {
                break;
            }
            if (wl_display_dispatch_pending(display) < 0) {
                break;
            }
            // The one line that closes the window, or the test gone: stdin is not read again.
            if (sources[1].revents != 0 && owning) {
                sources[1].fd = -1;
                CloseWindow();
            }
        }
        return owning ? 0 : 4;
    }

    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t /*version*/) {
        auto* self = static_cast<Owner*>(data);
        const std::string kind = interface;
        if (kind == wl_compositor_interface.name) {
            self->compositor = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, 1));
        } else if (kind == wl_shm_interface.name) {
            self->shm =
                static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (kind == xdg_wm_base_interface.name) {
            self->shell = static_cast<xdg_wm_base*>(
                wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        } else if (kind == wl_seat_interface.name && !self->seat) {
            self->seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (kind == wl_data_device_manager_interface.name) {
            self->manager = static_cast<wl_data_device_manager*>(
                wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
        }
    }
    static void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}
    static void OnPing(void* /*data*/, xdg_wm_base* shell, uint32_t serial) {
        xdg_wm_base_pong(shell, serial);
    }
    static void OnConfigure(void* data, xdg_surface* surface, uint32_t serial) {
        auto* self = static_cast<Owner*>(data);
        xdg_surface_ack_configure(surface, serial);
        if (!self->attached) {
            self->attached = true;
            self->Attach();
        }
    }
    static void OnKeymap(void*, wl_keyboard*, uint32_t, int fd, uint32_t) { close(fd); }
    static void OnEnter(void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
        auto* self = static_cast<Owner*>(data);
        if (!self->owning) {
            self->TakeClipboard(serial);
        }
    }
    static void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    static void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    }
    static void OnRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
    static void OnTarget(void*, wl_data_source*, const char*) {}
    // Each reader is served on a thread of its own, as programs that make the data in the
    // background do: weston's clipboard manager reads every new offer at once as well.
    static void OnSend(void* data, wl_data_source*, const char* /*type*/, int fd) {
        auto* self = static_cast<Owner*>(data);
        std::thread([self, fd, closed = self->surface == nullptr] {
            self->Send(fd, closed);
        }).detach();
    }
    static void OnCancelled(void* data, wl_data_source*) { static_cast<Owner*>(data)->lost = true; }
    static void OnDragEvent(void*, wl_data_source*) {}
    static void OnAction(void*, wl_data_source*, uint32_t) {}

    static constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};
    static constexpr xdg_wm_base_listener kShellListener{OnPing};
    static constexpr xdg_surface_listener kSurfaceListener{OnConfigure};
    static constexpr wl_keyboard_listener kKeyboardListener{OnKeymap, OnEnter,     OnLeave,
                                                            OnKey,    OnModifiers, OnRepeat};
    static constexpr wl_data_source_listener kSourceListener{OnTarget,    OnSend,      OnCancelled,
                                                             OnDragEvent, OnDragEvent, OnAction};

    OwnerOptions options;
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    bool attached = false;
    bool owning = false;
    bool lost = false;
};

}  // namespace

int main(int argc, char** argv) {
    // A reader that gave up closes its end; the owner goes on serving the next one.
    std::signal(SIGPIPE, SIG_IGN);
    return Owner(ParseOwnerOptions(argc, argv, 64 * 1024)).Run();
}
