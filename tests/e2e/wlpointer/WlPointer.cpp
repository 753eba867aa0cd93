// A pointer for the tests on a compositor that has no input devices of its own (a wlroots one
// headless): a virtual pointer in its seat, moved and pressed as commands on the standard input
// say. Its presence gives the seat a pointer, which clients see only while it exists, so it runs
// as long as the session does. Each command is answered with "done" once the compositor has
// taken it, so a command that follows comes after it.
//
//   vistrel_wl_pointer WIDTH HEIGHT   (the output's size: positions are absolute in it)
//   commands: "move X Y", "down", "up" (the left button)
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-pointer-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
    auto* globals = static_cast<Globals*>(data);
    const std::string kind = interface;
    if (kind == wl_seat_interface.name && !globals->seat) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (kind == zwlr_virtual_pointer_manager_v1_interface.name) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vistrel_wl_pointer WIDTH HEIGHT\n");
        return 2;
    }
    const auto width = static_cast<uint32_t>(std::atoi(argv[1]));
    const auto height = static_cast<uint32_t>(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "vistrel_wl_pointer: no Wayland display\n");
        return 3;
    }
    Globals globals;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.manager) {
        std::fprintf(stderr, "vistrel_wl_pointer: the compositor offers no virtual pointer\n");
        return 3;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream command(line);
        std::string verb;
        command >> verb;
        if (verb == "move") {
            uint32_t x = 0;
            uint32_t y = 0;
            command >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
        } else if (verb == "down" || verb == "up") {
            zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT,
                                           verb == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) {
            return 4;
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}
