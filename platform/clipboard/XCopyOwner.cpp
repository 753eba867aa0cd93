#include "platform/clipboard/XCopyOwner.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "platform/clipboard/ClipboardLog.h"
#include "platform/clipboard/CopyEncoding.h"
#include "platform/clipboard/SelectionNotify.h"
#include "platform/clipboard/TransferLimits.h"

namespace {

// Pieces of an incremental transfer, and the most sent without one. Larger pieces mean fewer
// round trips, but the X server and the reader handle each piece whole, and a 24-megapixel copy
// reached xclip two to four times slower in 16 MB pieces than in pieces of 0.5 to 1 MB, where
// the pieces' round trips overlap with making and handling the others (the copy-out benchmark).
constexpr qsizetype kMostPieceBytes = 1024 * 1024;
// As the program ends, transfers under way are served until they finish or wait this long.
constexpr int kEndingWaitMs = 10000;

int EventType(const xcb_generic_event_t* event) {
    return event->response_type & ~0x80;
}

// The bytes are made piece by piece as the reader takes them, each piece while the reader takes
// the one before, so no whole encoded copy is held and the first piece goes out at once.
struct Transfer {
    std::unique_ptr<CopyStream> stream;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::unique_ptr<char[]> piece;
    // Of the piece made ahead; -1 while none is. An empty piece ends the transfer.
    qsizetype pieceLength = -1;
};

// A reader that asked for an incremental transfer while every place was taken: it is answered
// once one frees, as it would be by an owner slow to make its data.
struct WaitingReader {
    xcb_selection_request_event_t request;
    xcb_atom_t property;
    Transfer transfer;
};

// What became of a request for data.
enum class Delivery { Done, Refused, Later };

}  // namespace

struct XCopyOwner::Session {
    explicit Session(const QByteArray& display)
        : connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr)),
          wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (xcb_connection_has_error(connection) || wake < 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard = Atom("CLIPBOARD");
        targets = Atom("TARGETS");
        incr = Atom("INCR");
        clipboardManager = Atom("CLIPBOARD_MANAGER");
        saveTargets = Atom("SAVE_TARGETS");
        for (const TCopyType& type : kCopyTypes) {
            formats.emplace_back(Atom(type.name), type.format);
        }
        pieceBytes = std::min<qsizetype>(
            kMostPieceBytes, qsizetype(xcb_get_maximum_request_length(connection)) * 4 - 4096);
        xcb_flush(connection);
    }

    ~Session() {
        xcb_disconnect(connection);
        if (wake >= 0) {
            close(wake);
        }
    }

    bool Usable() const { return !xcb_connection_has_error(connection) && wake >= 0; }

    xcb_atom_t Atom(const QByteArray& name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake, &one, sizeof one);
    }

    // The owner thread: serves requests and transfers until the program ends.
    void Run() {
        for (;;) {
            const bool ending = TakeCommands();
            xcb_flush(connection);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                Handle(*event);
                std::free(event);
            }
            xcb_flush(connection);
            if (xcb_connection_has_error(connection) ||
                (ending && transfers.empty() && !savingWithManager)) {
                return;
            }
            // Requests and deletions that came meanwhile are served between two pieces.
            if (MakeAPieceAhead()) {
                continue;
            }
            pollfd descriptors[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                                     {wake, POLLIN, 0}};
            if (poll(descriptors, 2, ending ? kEndingWaitMs : -1) == 0) {
                RefuseWaiting();
                return;
            }
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wake, &count, sizeof count);
        }
    }

    // Serves the image offered last from now on; whether the program is ending.
    bool TakeCommands() {
        const std::lock_guard lock(mutex);
        if (offerPending) {
            offerPending = false;
            serving = offered;
        }
        if (ending && !endingSeen) {
            endingSeen = true;
            AskManagerToSave();
        }
        return ending;
    }

    // A clipboard manager, where the desktop runs one, keeps the image once the program has
    // ended, as it did when Qt's clipboard served it: it reads it now and says when it is done.
    void AskManagerToSave() {
        xcb_get_selection_owner_reply_t* manager = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, clipboardManager), nullptr);
        savingWithManager = held && manager && manager->owner != XCB_NONE;
        std::free(manager);
        if (savingWithManager) {
            xcb_convert_selection(connection, window, clipboardManager, saveTargets, XCB_NONE,
                                  XCB_CURRENT_TIME);
        }
    }

    // Interface thread. The server has made this program the owner before it returns, so a
    // reader started next finds it; xcb serves both threads.
    void Take(const QImage& image) {
        const std::lock_guard lock(mutex);
        offered = image;
        offerPending = true;
        held = true;
        xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
        std::free(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, clipboard), nullptr));
    }

    void Handle(const xcb_generic_event_t& event) {
        switch (EventType(&event)) {
            case XCB_SELECTION_REQUEST:
                Answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
                break;
            case XCB_SELECTION_CLEAR:
                Cleared();
                break;
            case XCB_SELECTION_NOTIFY:
                if (reinterpret_cast<const xcb_selection_notify_event_t&>(event).selection ==
                    clipboardManager) {
                    savingWithManager = false;
                }
                break;
            case XCB_PROPERTY_NOTIFY:
                PropertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event));
                break;
            case XCB_DESTROY_NOTIFY:
                Forget(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
                break;
            default:
                break;
        }
    }

    // A notice of a loss may come after the clipboard was taken again: the server says who owns
    // it now.
    void Cleared() {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, clipboard), nullptr);
        const bool lost = !reply || reply->owner != window;
        std::free(reply);
        const std::lock_guard lock(mutex);
        if (lost && !offerPending) {
            held = false;
        }
    }

    bool Holds() const {
        const std::lock_guard lock(mutex);
        return held;
    }

    void Answer(const xcb_selection_request_event_t& request) {
        // A request may follow an offer made while the events before it were being handled.
        TakeCommands();
        // Obsolete readers name no property: the target stands for it.
        const xcb_atom_t property =
            request.property == XCB_ATOM_NONE ? request.target : request.property;
        bool delivered = false;
        if (request.selection == clipboard && Holds()) {
            if (request.target == targets) {
                std::vector<xcb_atom_t> offered{targets};
                for (const auto& [atom, format] : formats) {
                    offered.push_back(atom);
                }
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                    XCB_ATOM_ATOM, 32, offered.size(), offered.data());
                delivered = true;
            } else if (const std::optional<TCopyFormat> format = FormatOf(request.target)) {
                const Delivery delivery = Deliver(request, property, *format);
                if (delivery == Delivery::Later) {
                    return;
                }
                delivered = delivery == Delivery::Done;
            }
        }
        NotifyRequestor(connection, request, delivered ? property : xcb_atom_t(XCB_ATOM_NONE));
    }

    std::optional<TCopyFormat> FormatOf(xcb_atom_t target) const {
        for (const auto& [atom, format] : formats) {
            if (atom == target) {
                return format;
            }
        }
        return std::nullopt;
    }

    // Made when a reader asks, from the image offered then: most copies are pasted back into
    // this program, if at all.
    Delivery Deliver(const xcb_selection_request_event_t& request, xcb_atom_t property,
                     TCopyFormat format) {
        Transfer transfer;
        transfer.type = request.target;
        try {
            transfer.stream = MakeCopyStream(serving, format);
        } catch (const EPlatformError&) {
            return Delivery::Refused;
        } catch (const std::bad_alloc&) {
            return Delivery::Refused;
        }
        const qsizetype size = transfer.stream->Size();
        if (size > pieceBytes) {
            return BeginIncremental(request, property, std::move(transfer));
        }
        MakePiece(transfer);
        if (transfer.pieceLength != size) {
            return Delivery::Refused;
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            request.target, 8, size, transfer.piece.get());
        return Delivery::Done;
    }

    Delivery BeginIncremental(const xcb_selection_request_event_t& request, xcb_atom_t property,
                              Transfer transfer) {
        if (!Watch(request.requestor)) {
            return Delivery::Refused;
        }
        if (transfers.size() < kMostCopyReaders) {
            StartIncremental(request.requestor, property, std::move(transfer));
            return Delivery::Done;
        }
        if (waiting.size() < kMostWaitingCopyReaders) {
            waiting.push_back({request, property, std::move(transfer)});
            return Delivery::Later;
        }
        WarnCopyReadersRefused(kMostCopyReaders, kMostWaitingCopyReaders);
        StopWatchingUnlessServed(request.requestor);
        return Delivery::Refused;
    }

    void StartIncremental(xcb_window_t requestor, xcb_atom_t property, Transfer transfer) {
        const uint32_t size =
            static_cast<uint32_t>(std::min<qsizetype>(transfer.stream->Size(), UINT32_MAX));
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property, incr, 32, 1,
                            &size);
        transfers[{requestor, property}] = std::move(transfer);
    }

    // Places freed by transfers that ended go to the readers waiting longest.
    void ServeWaiting() {
        while (transfers.size() < kMostCopyReaders && !waiting.empty()) {
            WaitingReader next = std::move(waiting.front());
            waiting.pop_front();
            StartIncremental(next.request.requestor, next.property, std::move(next.transfer));
            NotifyRequestor(connection, next.request, next.property);
        }
    }

    // The program ends with readers still waiting: they are told, rather than left to wait.
    void RefuseWaiting() {
        for (const WaitingReader& reader : waiting) {
            NotifyRequestor(connection, reader.request, XCB_ATOM_NONE);
        }
        waiting.clear();
        xcb_flush(connection);
    }

    // A piece that cannot be made ends the transfer early: the reader cannot decode what it got,
    // and says so.
    void MakePiece(Transfer& transfer) const {
        try {
            const qsizetype most = std::min(pieceBytes, transfer.stream->Size());
            if (!transfer.piece) {
                transfer.piece = std::make_unique_for_overwrite<char[]>(std::size_t(most));
            }
            transfer.pieceLength = transfer.stream->Read(transfer.piece.get(), most);
        } catch (const EPlatformError&) {
            transfer.pieceLength = 0;
        } catch (const std::bad_alloc&) {
            transfer.pieceLength = 0;
        }
    }

    // Whether a transfer's next piece was made.
    bool MakeAPieceAhead() {
        const auto waiting =
            std::find_if(transfers.begin(), transfers.end(),
                         [](const auto& entry) { return entry.second.pieceLength < 0; });
        if (waiting == transfers.end()) {
            return false;
        }
        MakePiece(waiting->second);
        return true;
    }

    // Asks for the reader's deletions of properties and for its window's end; false when the
    // window is gone already.
    bool Watch(xcb_window_t requestor) {
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, requestor, XCB_CW_EVENT_MASK, &events));
        std::free(error);
        return error == nullptr;
    }

    // The reader deleting the property asks for the next piece; an empty piece ends the transfer.
    void PropertyChanged(const xcb_property_notify_event_t& change) {
        if (change.state != XCB_PROPERTY_DELETE) {
            return;
        }
        const auto found = transfers.find({change.window, change.atom});
        if (found == transfers.end()) {
            return;
        }
        Transfer& transfer = found->second;
        if (transfer.pieceLength < 0) {
            MakePiece(transfer);
        }
        const qsizetype length = transfer.pieceLength;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, change.window, change.atom,
                            transfer.type, 8, length, transfer.piece.get());
        transfer.pieceLength = -1;
        if (length == 0) {
            transfers.erase(found);
            StopWatchingUnlessServed(change.window);
            ServeWaiting();
        }
    }

    void Forget(xcb_window_t requestor) {
        std::erase_if(transfers,
                      [requestor](const auto& entry) { return entry.first.first == requestor; });
        std::erase_if(waiting, [requestor](const WaitingReader& reader) {
            return reader.request.requestor == requestor;
        });
        ServeWaiting();
    }

    void StopWatchingUnlessServed(xcb_window_t requestor) {
        const bool served =
            std::any_of(
                transfers.begin(), transfers.end(),
                [requestor](const auto& entry) { return entry.first.first == requestor; }) ||
            std::any_of(waiting.begin(), waiting.end(), [requestor](const WaitingReader& reader) {
                return reader.request.requestor == requestor;
            });
        if (!served) {
            const uint32_t none = 0;
            xcb_change_window_attributes(connection, requestor, XCB_CW_EVENT_MASK, &none);
        }
    }

    xcb_connection_t* connection;
    int wake;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    xcb_atom_t clipboardManager = XCB_ATOM_NONE;
    xcb_atom_t saveTargets = XCB_ATOM_NONE;
    std::vector<std::pair<xcb_atom_t, TCopyFormat>> formats;
    qsizetype pieceBytes = 0;

    // Shared with the interface thread.
    mutable std::mutex mutex;
    QImage offered;
    bool offerPending = false;
    bool held = false;
    bool ending = false;

    // The owner thread's own.
    bool endingSeen = false;
    bool savingWithManager = false;
    QImage serving;
    // By requestor window and property.
    std::map<std::pair<xcb_window_t, xcb_atom_t>, Transfer> transfers;
    std::deque<WaitingReader> waiting;
    std::thread thread;
};

std::unique_ptr<XCopyOwner> XCopyOwner::Make(const QByteArray& display) {
    auto session = std::make_unique<Session>(display);
    if (!session->Usable()) {
        return nullptr;
    }
    return std::unique_ptr<XCopyOwner>(new XCopyOwner(std::move(session)));
}

XCopyOwner::XCopyOwner(std::unique_ptr<Session> session) : x_(std::move(session)) {
    x_->thread = std::thread([session = x_.get()] { session->Run(); });
}

XCopyOwner::~XCopyOwner() {
    {
        const std::lock_guard lock(x_->mutex);
        x_->ending = true;
    }
    x_->Wake();
    x_->thread.join();
}

void XCopyOwner::Offer(const QImage& image) {
    x_->Take(image);
    x_->Wake();
}

QImage XCopyOwner::Held() const {
    const std::lock_guard lock(x_->mutex);
    return x_->held ? x_->offered : QImage();
}
