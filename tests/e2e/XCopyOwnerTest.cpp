// The program's own owner of its copies, driven directly, with the tests' own reader and a
// clipboard manager of the test's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "ClipOwners.h"
#include "ScreenChecks.h"
#include "XvfbSession.h"
#include "platform/clipboard/SelectionNotify.h"
#include "platform/clipboard/XCopyOwner.h"
#include "platform/clipboard/XSelection.h"

namespace {

// A desktop's clipboard manager: it owns CLIPBOARD_MANAGER and, asked to save the clipboard,
// reads its image before it answers.
class ClipboardManager {
  public:
    // Owning a selection takes a window, so an unmapped 1 by 1 one is made first. The flush sends
    // the ownership request at once; without it the request could sit in the connection's buffer
    // while the test goes on.
    explicit ClipboardManager(const QByteArray& display)
        : display_(display), connection_(xcb_connect(display.constData(), nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection_, window_, Atom("CLIPBOARD_MANAGER"), XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    // Closing the connection makes the server destroy the window and free the selection.
    ~ClipboardManager() { xcb_disconnect(connection_); }

    // The image saved when the owner asked within the time; empty otherwise.
    QByteArray SaveWhenAsked(int timeoutMs) {
        // Empties the event queue, then sleeps until the connection has bytes to read or the time
        // is up. The queue comes first because the round trips in Atom can read events into it,
        // and poll does not report those.
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                // A copy, because the event is freed before the request is answered.
                const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
                // The top bit marks an event sent by another client, so it is masked off. Atom's
                // round trip happens for selection requests alone.
                const bool asked = (event->response_type & ~0x80) == XCB_SELECTION_REQUEST &&
                                   request.target == Atom("SAVE_TARGETS");
                std::free(event);
                if (asked) {
                    // Read before answering: the owner has to serve this transfer while it is
                    // still waiting for the manager, which is what the test is about.
                    const QByteArray saved =
                        XSelectionReader(display_).Read(QStringLiteral("image/png"));
                    // Passing the request's own property back reports success; XCB_ATOM_NONE would
                    // be a refusal.
                    NotifyRequestor(connection_, request, request.property);
                    xcb_flush(connection_);
                    return saved;
                }
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&descriptor, 1, static_cast<int>(deadline.remainingTime()));
        }
        return {};
    }

  private:
    xcb_atom_t Atom(const char* name) {
        // The 0 has the server create the atom if it does not exist yet. A failed request gives
        // XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    QByteArray display_;
    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
};

// One X server serves the whole suite, while each test makes and destroys its own owner on it.
// SetUp stops a test early when that server is not there.
class XCopy : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session = new XvfbSession; }
    static void TearDownTestSuite() { delete session; }
    void SetUp() override { ASSERT_TRUE(session->Started()) << "Xvfb did not start"; }

    static QByteArray Display() { return session->Display().toLatin1(); }

    // Returns without waiting for the transfer, so several readers can run at once; ReadOut
    // collects each one's picture later.
    static std::unique_ptr<QProcess> Read(const QStringList& arguments) {
        return session->Start(
            QStringLiteral(VISTREL_CLIP_READER),
            QStringList{QStringLiteral("--type"), QStringLiteral("image/bmp")} + arguments);
    }

    static QImage ReadOut(QProcess& reader) {
        EXPECT_TRUE(reader.waitForFinished(60000)) << "the reader did not finish";
        // QImage's comparison takes the format into account, hence the conversion. Output that
        // cannot be decoded gives a null image, which fails the caller's comparison.
        return QImage::fromData(reader.readAllStandardOutput())
            .convertToFormat(QImage::Format_RGB32);
    }

    static XvfbSession* session;
};

XvfbSession* XCopy::session = nullptr;

}  // namespace

TEST_F(XCopy, ANewCopyLeavesATransferUnderWayWithThePictureItBeganWith) {
    const std::unique_ptr<XCopyOwner> owner = XCopyOwner::Make(Display());
    ASSERT_TRUE(owner);
    // Two pieces at least: 24 MB as BMP.
    const QImage first = Noise(3000, 2000, 1);
    const QImage second = Noise(3000, 2000, 2);
    owner->Offer(first);
    const auto paused = Read({QStringLiteral("--pause-after"), QStringLiteral("0"),
                              QStringLiteral("--pause-until-told")});
    // The new copy must come after this point: a reader that had not begun yet could rightly be
    // given the second picture.
    ASSERT_TRUE(WaitForSaying(*paused, "paused", 30000, QProcess::StandardError))
        << "the reader never began its transfer";
    owner->Offer(second);
    const auto next = Read({});
    EXPECT_TRUE(ReadOut(*next) == second) << "the next reader did not get the new copy";
    // Closing its input is what tells the paused reader to go on.
    paused->closeWriteChannel();
    EXPECT_TRUE(ReadOut(*paused) == first) << "the transfer under way did not keep its picture";
}

// A reader that asked while every place was held by a paused one was refused: "target not
// available".
TEST_F(XCopy, ReadersBeyondThoseServedAtOnceWaitForAPlaceAndEachGetsTheWhole) {
    const std::unique_ptr<XCopyOwner> owner = XCopyOwner::Make(Display());
    ASSERT_TRUE(owner);
    // More than a piece, so each reader holds a place while it pauses.
    const QImage picture = Noise(800, 600, 4);
    owner->Offer(picture);
    std::vector<std::unique_ptr<QProcess>> paused;
    // The 32 goes with the number of readers the owner serves at once. With a higher limit there,
    // the later eight would find free places and test nothing; with a lower one, some of these
    // would never say "paused".
    for (int i = 0; i < 32; ++i) {
        paused.push_back(Read({QStringLiteral("--pause-after"), QStringLiteral("0"),
                               QStringLiteral("--pause-until-told")}));
    }
    for (const auto& reader : paused) {
        ASSERT_TRUE(WaitForSaying(*reader, "paused", 30000, QProcess::StandardError))
            << "a reader never began its transfer";
    }
    std::vector<std::unique_ptr<QProcess>> later;
    for (int i = 0; i < 8; ++i) {
        later.push_back(Read({}));
    }
    // Eight of those that hold places end half-way, as killed programs do.
    for (int i = 0; i < 8; ++i) {
        paused[i]->kill();
        // Waits until the process is gone, and its X connection with it, so its place can be given
        // up.
        paused[i]->waitForFinished();
    }
    // The other 24 are still paused here, so the eight waiting readers depend on the places of the
    // eight killed ones.
    for (const auto& reader : later) {
        EXPECT_TRUE(ReadOut(*reader) == picture) << "a reader that waited did not get the picture";
    }
    // Readers 8 to 31 have held their transfers open throughout and must still get every byte.
    for (int i = 8; i < 32; ++i) {
        paused[i]->closeWriteChannel();
        EXPECT_TRUE(ReadOut(*paused[i]) == picture) << "paused reader " << i;
    }
}

TEST_F(XCopy, AsTheProgramEndsAClipboardManagerIsHandedTheCopy) {
    // Made before the owner, so there is a manager to ask when the owner ends, and destroyed after
    // it.
    ClipboardManager manager(Display());
    std::unique_ptr<XCopyOwner> owner = XCopyOwner::Make(Display());
    ASSERT_TRUE(owner);
    const QImage picture = Noise(640, 480, 3);
    owner->Offer(picture);
    // Ending the owner and answering it have to overlap, so the reset gets its own thread and this
    // one plays the manager meanwhile.
    std::thread ending([&owner] { owner.reset(); });
    const QByteArray saved = manager.SaveWhenAsked(30000);
    // The thread uses owner by reference and must be joined before either goes out of scope. If
    // nobody asked in time, saved is empty and the comparison below fails.
    ending.join();
    EXPECT_TRUE(QImage::fromData(saved, "PNG").convertToFormat(QImage::Format_RGB32) == picture)
        << "the manager did not get the copy";
}
