// A clipboard reader for the tests, in the ways real programs read the X clipboard: it asks for
// one type, takes an incremental (INCR) transfer piece by piece, and can stop reading in the
// middle, as a busy or stopped program does, saying "paused" on its standard error then: for a
// while, or until its standard input ends, so a test can act while it is certainly stopped.
// It writes what it got to its standard output.
//
//   vistrel_clip_reader [--type MIME] [--pause-after PIECES] [--pause-ms N | --pause-until-told]
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string type = "image/png";
    int pauseAfter = -1;
    int pauseMs = 0;
    bool pauseUntilTold = false;
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--pause-until-told") {
            options.pauseUntilTold = true;
        } else if (i + 1 == argc) {
            break;
        } else if (name == "--type") {
            options.type = argv[++i];
        } else if (name == "--pause-after") {
            options.pauseAfter = std::stoi(argv[++i]);
        } else if (name == "--pause-ms") {
            options.pauseMs = std::stoi(argv[++i]);
        }
    }
    return options;
}

void Pause(const Options& options) {
    std::fputs("paused\n", stderr);
    std::fflush(stderr);
    if (options.pauseUntilTold) {
        while (std::getchar() != EOF) {
        }
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(options.pauseMs));
    }
}

class Reader {
  public:
    Reader() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            std::exit(3);
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        property_ = Atom("VISTREL_READ");
    }

    // What the owner delivered; exits with 2 when it refused.
    std::vector<char> Read(const Options& options) {
        xcb_convert_selection(connection_, window_, Atom("CLIPBOARD"), Atom(options.type),
                              property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        WaitFor(XCB_SELECTION_NOTIFY);
        std::vector<char> value;
        const xcb_atom_t type = Take(value);
        if (type == XCB_ATOM_NONE) {
            std::exit(2);
        }
        if (type != Atom("INCR")) {
            return value;
        }
        std::vector<char> data;
        for (int piece = 0;; ++piece) {
            WaitForNewValue();
            if (piece == options.pauseAfter) {
                Pause(options);
            }
            value.clear();
            Take(value);
            if (value.empty()) {
                return data;
            }
            data.insert(data.end(), value.begin(), value.end());
        }
    }

  private:
    xcb_atom_t Atom(const std::string& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, name.size(), name.c_str()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void WaitFor(int type) {
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const bool found = (event->response_type & ~0x80) == type;
            std::free(event);
            if (found) {
                return;
            }
        }
        std::exit(4);
    }

    void WaitForNewValue() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            const bool found = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
                               change->atom == property_ && change->state == XCB_PROPERTY_NEW_VALUE;
            std::free(event);
            if (found) {
                return;
            }
        }
        std::exit(4);
    }

    // Appends the property's value and deletes it, which asks an incremental owner for more.
    xcb_atom_t Take(std::vector<char>& value) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 1, window_, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr);
        if (!reply) {
            std::exit(4);
        }
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
        value.insert(value.end(), bytes, bytes + xcb_get_property_value_length(reply));
        const xcb_atom_t type = reply->type;
        std::free(reply);
        xcb_flush(connection_);
        return type;
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<char> data = Reader().Read(Parse(argc, argv));
    return std::fwrite(data.data(), 1, data.size(), stdout) == data.size() ? 0 : 5;
}
