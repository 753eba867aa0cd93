// A clipboard owner for the tests, in the ways real programs own the X clipboard: it can make
// the data slowly, send it incrementally (INCR) in slow pieces, never answer, die half-way, or
// announce the data and then send pieces without end, or take and give up the clipboard in a
// loop before keeping it, counting the programs' questions for its types meanwhile.
// It says "ready" on its standard output once it owns the clipboard, "asked" when a program asks
// it for the data and "answered" once it has answered, and ends when it loses the clipboard.
//
//   vistrel_clip_owner [--file PATH | --bytes N] [--type MIME] [--delay-ms N] [--silent]
//   [--endless]
//                      [--piece BYTES] [--piece-delay-ms N] [--die-after BYTES]
//                      [--flood CHANGES]
// A flood ends with "flooded CHANGES in MS ms, asked QUESTIONS times" on its standard output.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "OwnerOptions.h"
#include "platform/clipboard/SelectionNotify.h"

namespace {

class Owner {
  public:
    explicit Owner(OwnerOptions options) : options_(std::move(options)) {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::exit(3);
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = Atom("CLIPBOARD");
        targets_ = Atom("TARGETS");
        incr_ = Atom("INCR");
        type_ = Atom(options_.type);
        xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
        // Ready only once the server names this window the owner: a paste that follows asks it.
        if (ClipboardOwner() != window_) {
            std::exit(4);
        }
    }

    int Run() {
        Say("ready");
        if (options_.flood > 0) {
            Flood();
        }
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const bool lost = (event->response_type & ~0x80) == XCB_SELECTION_CLEAR;
            Handle(event);
            if (lost) {
                return 0;
            }
        }
        return 0;
    }

  private:
    static void Say(const char* word) {
        std::printf("%s\n", word);
        std::fflush(stdout);
    }

    xcb_window_t ClipboardOwner() {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_NONE);
        std::free(reply);
        return owner;
    }

    // Answers a request or sends the next piece; frees the event.
    void Handle(xcb_generic_event_t* event) {
        const int type = event->response_type & ~0x80;
        if (type == XCB_SELECTION_REQUEST) {
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (request.target == type_) {
                Say("asked");
            }
            if (!options_.silent) {
                Answer(request);
                Say("answered");
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            SendNextPiece(*reinterpret_cast<xcb_property_notify_event_t*>(event));
        }
        std::free(event);
    }

    // Giving the clipboard up clears it for this window too: those notices are no loss.
    void Flood() {
        const auto start = std::chrono::steady_clock::now();
        for (int change = 0; change < options_.flood; ++change) {
            xcb_set_selection_owner(connection_, XCB_NONE, clipboard_, XCB_CURRENT_TIME);
            xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
            xcb_flush(connection_);
            HandleQueued();
            SleepMs(1);
        }
        // A round trip: every notice of the flood has come once it returns.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        HandleQueued();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        std::printf("flooded %d in %lld ms, asked %d times\n", options_.flood,
                    static_cast<long long>(ms), asked_);
        std::fflush(stdout);
    }

    void HandleQueued() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            Handle(event);
        }
    }

    xcb_atom_t Atom(const std::string& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, name.size(), name.c_str()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void Answer(const xcb_selection_request_event_t& request) {
        xcb_atom_t property = request.property;
        if (request.target == targets_) {
            ++asked_;
            const xcb_atom_t offered[] = {targets_, type_};
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, 2, offered);
        } else if (request.target == type_) {
            SleepMs(options_.delayMs);
            if (options_.data.size() > options_.piece || options_.endless) {
                StartIncremental(request);
            } else {
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                    type_, 8, options_.data.size(), options_.data.data());
            }
        } else {
            property = XCB_ATOM_NONE;
        }
        NotifyRequestor(connection_, request, property);
        xcb_flush(connection_);
    }

    void StartIncremental(const xcb_selection_request_event_t& request) {
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
        requestor_ = request.requestor;
        property_ = request.property;
        sent_ = 0;
        finished_ = false;
        const uint32_t size = static_cast<uint32_t>(options_.data.size());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor_, property_, incr_, 32, 1,
                            &size);
    }

    // The requestor deleting the property asks for the next piece.
    void SendNextPiece(const xcb_property_notify_event_t& change) {
        if (change.window != requestor_ || change.atom != property_ ||
            change.state != XCB_PROPERTY_DELETE || finished_) {
            return;
        }
        if (options_.dieAfter && sent_ >= options_.dieAfter) {
            std::_Exit(1);
        }
        if (sent_ > 0) {
            SleepMs(options_.pieceDelayMs);
        }
        const char* piece = options_.data.data() + sent_;
        size_t length = std::min(options_.piece, options_.data.size() - sent_);
        if (options_.endless) {
            endlessPiece_.resize(options_.piece, '\x5a');
            piece = endlessPiece_.data();
            length = endlessPiece_.size();
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor_, property_, type_, 8,
                            length, piece);
        sent_ += length;
        finished_ = length == 0;
        xcb_flush(connection_);
    }

    OwnerOptions options_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t type_ = XCB_ATOM_NONE;
    xcb_window_t requestor_ = XCB_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    size_t sent_ = 0;
    bool finished_ = true;
    std::vector<char> endlessPiece_;
    int asked_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    return Owner(ParseOwnerOptions(argc, argv, 256 * 1024)).Run();
}
