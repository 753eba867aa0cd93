/*
 * Fetches clipboard data over XCB: a session opens its own connection and an input-only window,
 * asks the selection owner to convert the data into a property on that window, and reads the
 * property back. The request has to come before any reading, because it also records the owner
 * that the waiting loop compares against. A value of type INCR switches to a loop that takes one
 * piece per property change until an empty piece arrives. Failures travel as platform errors;
 * listing the types turns them into an empty optional, while reading data lets them through.
 */
#include "platform/clipboard/XSelection.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/base/CancelSignal.h"
#include "platform/base/Error.h"
#include "platform/clipboard/TransferBuffer.h"

namespace {

// A gone owner is noticed within this time, rather than at the end of the limit.
constexpr int kOwnerCheckMs = 500;

// XCB allocates replies and events with malloc, so they have to be released with free and not with
// delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;
using Event = Reply<xcb_generic_event_t>;

int EventType(const xcb_generic_event_t* event) {
    // The top bit marks an event that another client sent, which is how a selection owner delivers
    // SelectionNotify. Unless it is masked off, the comparison with the plain event number fails.
    return event->response_type & ~0x80;
}

[[noreturn]] void Fail(const QString& message) {
    throw EPlatformError(message);
}

}  // namespace

struct XSelectionReader::Session {
    Session(const QByteArray& display, const TCancelSignal* cancelSignal)
        : connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr)),
          cancel(cancelSignal) {
        // xcb_connect returns a connection object even when it fails, and that object must still
        // be disconnected, so the destructor needs no condition. The window and the atoms keep
        // their zero values in this case.
        if (xcb_connection_has_error(connection)) {
            return;
        }
        // A selection belongs to the whole display and not to one screen, so the first screen's
        // root will do as the parent.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        // Property changes are reported only to a client that selected them, and the incremental
        // transfer is driven by them. SelectionNotify needs no mask.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        clipboard = Atom("CLIPBOARD");
        property = Atom("VISTREL_TRANSFER");
        incr = Atom("INCR");
    }

    ~Session() { xcb_disconnect(connection); }

    bool Usable() const { return !xcb_connection_has_error(connection); }

    // Costs one round trip and creates the atom when the name is new. A failed request gives
    // XCB_ATOM_NONE.
    xcb_atom_t Atom(const QByteArray& name) const {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A failed reply looks the same as a clipboard without an owner.
    xcb_window_t Owner() const {
        const Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, clipboard), nullptr));
        return reply ? reply->owner : xcb_window_t(XCB_NONE);
    }

    // Asks the owner for `target`; the property it was delivered in, or nothing when the owner
    // did not answer within the limit.
    std::optional<xcb_atom_t> Request(xcb_atom_t target, int limitMs) {
        // Kept for WaitFor, which gives up as soon as the clipboard belongs to a different window.
        owner = Owner();
        if (owner == XCB_NONE) {
            Fail(TransferMessages::OwnerGone());
        }
        xcb_convert_selection(connection, window, clipboard, target, property, XCB_CURRENT_TIME);
        // The conversion may still sit in XCB's output buffer; flushing it makes sure the owner is
        // asked before the wait begins.
        xcb_flush(connection);
        const Event answer = WaitFor(
            [this](const xcb_generic_event_t* event) {
                return EventType(event) == XCB_SELECTION_NOTIFY &&
                       reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor ==
                           window;
            },
            limitMs);
        if (!answer) {
            return std::nullopt;
        }
        // XCB_ATOM_NONE here means that the owner refused the conversion, which callers have to
        // tell apart from the empty optional of a timeout.
        return reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property;
    }

    // Waits for an event `wanted` takes; nothing when the time is up first.
    Event WaitFor(const std::function<bool(const xcb_generic_event_t*)>& wanted, int limitMs) {
        const QDeadlineTimer deadline(limitMs);
        QDeadlineTimer ownerCheck(kOwnerCheckMs);
        for (;;) {
            // Queued events are looked at before anything below can fail, so an answer that is
            // already here wins over an expired limit or a raised cancel signal. Events that are
            // not wanted are freed and cannot be waited for later.
            while (Event event{xcb_poll_for_event(connection)}) {
                if (wanted(event.get())) {
                    return event;
                }
            }
            if (!Usable()) {
                Fail(QStringLiteral("The connection to the X server was lost"));
            }
            if (cancel && cancel->Raised()) {
                Fail(TransferMessages::Cancelled());
            }
            if (deadline.hasExpired()) {
                return nullptr;
            }
            if (ownerCheck.hasExpired()) {
                // A takeover by another window counts the same as no owner at all, since the
                // answer was asked of the former one.
                if (Owner() != owner) {
                    Fail(TransferMessages::OwnerGone());
                }
                ownerCheck.setRemainingTime(kOwnerCheckMs);
            }
            // poll ignores a negative descriptor, so without a cancel signal only the X connection
            // is watched.
            pollfd descriptors[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                                     {cancel ? cancel->Descriptor() : -1, POLLIN, 0}};
            // Sleeps until the nearer of the two times: with 2000 ms left of the limit and 300 ms
            // to the owner check, for at most 300 ms. The result of poll is not needed, as each
            // wake-up just runs the checks again.
            const qint64 wait = std::min(deadline.remainingTime(), ownerCheck.remainingTime());
            poll(descriptors, 2, static_cast<int>(std::max<qint64>(wait, 0)));
        }
    }

    // Takes the property's value and deletes it, which tells an incremental sender to go on.
    // Its size is asked first, so a value of more than `room` bytes is refused before it is
    // read, in words that name the transfer's `ceiling`.
    Reply<xcb_get_property_reply_t> TakeReply(qint64 room, qint64 ceiling) {
        // Asking for a length of 0 transfers no data, and bytes_after then holds the length of the
        // whole value.
        const Reply<xcb_get_property_reply_t> size(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr));
        if (!size) {
            Fail(TransferMessages::Refused());
        }
        if (size->bytes_after > room) {
            Fail(TransferMessages::TooLarge(ceiling));
        }
        // The length is counted in units of 4 bytes and rounded up, so 10 bytes ask for (10 + 3) /
        // 4 = 3 units. The server deletes the property only when the read reaches its end, so a
        // shorter length would leave the sender waiting.
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             (size->bytes_after + 3) / 4),
            nullptr));
        if (!reply) {
            Fail(TransferMessages::Refused());
        }
        return reply;
    }

    struct Value {
        xcb_atom_t type = XCB_ATOM_NONE;
        QByteArray bytes;
    };

    // For a value read in one go, the room left and the ceiling are the same. The bytes are copied
    // because the reply that holds them is freed on return.
    Value Take(qint64 maxBytes) {
        const Reply<xcb_get_property_reply_t> reply = TakeReply(maxBytes, maxBytes);
        return {reply->type,
                QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()))};
    }

    // The Take that fetched the announcement has already deleted the property, which tells the
    // owner to send the first piece. From then on each TakeReply both collects a piece and asks
    // for the next.
    QByteArray TakeIncrementally(const Value& announcement, const TTransferLimits& limits) {
        // The announced size is a lower bound, taken as a hint only when it is believable.
        quint32 announced = 0;
        // An announcement too short to hold a number leaves the hint at 0 and the transfer goes
        // on.
        if (announcement.bytes.size() >= 4) {
            std::memcpy(&announced, announcement.bytes.constData(), 4);
        }
        if (announced > limits.maxBytes) {
            Fail(TransferMessages::TooLarge(limits.maxBytes));
        }
        TTransferBuffer data(limits.maxBytes, announced);
        for (;;) {
            // The limit starts afresh for each piece, so a long transfer may go on as long as its
            // pieces keep coming.
            const Event piece = WaitFor(
                [this](const xcb_generic_event_t* event) {
                    const auto* change =
                        reinterpret_cast<const xcb_property_notify_event_t*>(event);
                    // Deleting the property raises a notification too, with another state; only a
                    // new value means that there is a piece to read.
                    return EventType(event) == XCB_PROPERTY_NOTIFY && change->window == window &&
                           change->atom == property && change->state == XCB_PROPERTY_NEW_VALUE;
                },
                limits.betweenPiecesMs);
            if (!piece) {
                Fail(TransferMessages::Stalled(limits.betweenPiecesMs));
            }
            // The room shrinks as data comes in: with a ceiling of 100 bytes and 70 stored, a
            // piece of 31 is refused.
            const Reply<xcb_get_property_reply_t> value =
                TakeReply(limits.maxBytes - data.Size(), limits.maxBytes);
            const int length = xcb_get_property_value_length(value.get());
            // An empty piece is the end marker of an INCR transfer. It has been deleted like the
            // others, which completes the exchange with the owner.
            if (length == 0) {
                return data.Take();
            }
            data.Append(static_cast<const char*>(xcb_get_property_value(value.get())), length);
        }
    }

    // Sends all the name requests first and collects the replies afterwards, so 30 types do not
    // cost 30 round trips. Trailing bytes that do not fill an atom are ignored (10 bytes give 2
    // atoms), and an atom without a reply is left out.
    QStringList AtomNames(const QByteArray& atoms) {
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        for (qsizetype at = 0; at + 4 <= atoms.size(); at += 4) {
            xcb_atom_t atom = 0;
            std::memcpy(&atom, atoms.constData() + at, 4);
            cookies.push_back(xcb_get_atom_name(connection, atom));
        }
        QStringList names;
        for (const xcb_get_atom_name_cookie_t cookie : cookies) {
            const Reply<xcb_get_atom_name_reply_t> reply(
                xcb_get_atom_name_reply(connection, cookie, nullptr));
            if (reply) {
                names.append(QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                                               xcb_get_atom_name_name_length(reply.get())));
            }
        }
        return names;
    }

    xcb_connection_t* connection;
    // Not owned; it has to stay alive while a wait is running.
    const TCancelSignal* cancel;
    xcb_window_t window = XCB_NONE;
    // The owner at the time of the last Request, not necessarily the present one.
    xcb_window_t owner = XCB_NONE;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
};

XSelectionReader::XSelectionReader(const QByteArray& display, const TCancelSignal* cancel)
    : x_(std::make_unique<Session>(display, cancel)) {}

XSelectionReader::~XSelectionReader() = default;

quint32 XSelectionReader::Owner() {
    return x_->Usable() ? x_->Owner() : 0;
}

std::optional<QStringList> XSelectionReader::Types(int limitMs) {
    if (!x_->Usable()) {
        return std::nullopt;
    }
    // Asked ahead of Request, which throws when there is no owner; here that is an ordinary empty
    // list.
    if (x_->Owner() == XCB_NONE) {
        return QStringList();
    }
    try {
        const std::optional<xcb_atom_t> delivered = x_->Request(x_->Atom("TARGETS"), limitMs);
        if (!delivered || *delivered == XCB_ATOM_NONE) {
            return std::nullopt;
        }
        // At 4 bytes an atom, 1 MiB holds 262144 types; a longer list throws and ends in the catch
        // below.
        return x_->AtomNames(x_->Take(1024 * 1024).bytes);
    } catch (const EPlatformError&) {
        return std::nullopt;
    }
}

QByteArray XSelectionReader::Read(const QString& type, const TTransferLimits& limits) {
    if (!x_->Usable()) {
        Fail(QStringLiteral("The clipboard cannot be read: no connection to the X server"));
    }
    const std::optional<xcb_atom_t> delivered =
        x_->Request(x_->Atom(type.toUtf8()), limits.firstAnswerMs);
    if (!delivered) {
        Fail(TransferMessages::NoAnswer(limits.firstAnswerMs));
    }
    if (*delivered == XCB_ATOM_NONE) {
        Fail(TransferMessages::Refused());
    }
    Session::Value value = x_->Take(limits.maxBytes);
    if (value.type == x_->incr) {
        return x_->TakeIncrementally(value, limits);
    }
    return std::move(value.bytes);
}
