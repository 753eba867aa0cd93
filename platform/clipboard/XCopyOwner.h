#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

// This program's image on the X clipboard (the CLIPBOARD selection), served on a connection and
// a thread of its own, the mirror of the paste reader. Qt's clipboard gives up on a reader that
// pauses for a few seconds in the middle of a large incremental (INCR) transfer, and serves one
// reader at a time on the interface thread. Here every reader has a transfer of its own, kept as
// long as its window exists, and the interface never waits for one.
class XCopyOwner {
  public:
    // Null when the X server cannot be reached. `display` as in DISPLAY (empty: the
    // environment's).
    static std::unique_ptr<XCopyOwner> Make(const QByteArray& display = {});
    // Transfers under way go on, and a clipboard manager is handed the image, before the
    // connection closes: until they are done or nothing has come for a while.
    ~XCopyOwner();
    XCopyOwner(const XCopyOwner&) = delete;
    XCopyOwner& operator=(const XCopyOwner&) = delete;

    // Takes the clipboard with the image; transfers under way go on with the image they began
    // with.
    void Offer(const QImage& image);
    // The image offered last, while the clipboard still holds it; null once another program
    // has taken the clipboard.
    QImage Held() const;

    struct Session;

  private:
    explicit XCopyOwner(std::unique_ptr<Session> session);

    std::unique_ptr<Session> x_;
};
