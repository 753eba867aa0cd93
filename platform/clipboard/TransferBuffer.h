#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <span>

// The bytes another program hands over, kept once as they arrive. An owner may announce a few
// bytes and then send without end, so the data is refused as soon as it would pass the ceiling,
// before room for it is taken, and the room grows by reallocation, which moves large blocks
// without copying them.
class TTransferBuffer {
  public:
    // `expected` is what the sender announced: room for it is taken at once when it is within
    // the ceiling.
    explicit TTransferBuffer(qint64 ceiling, qint64 expected = 0);

    // Room at the end for at most `bytes` more, to be filled and then kept with Keep(): one
    // byte past the ceiling at most, which tells data too large from data that fills it exactly.
    std::span<char> Room(qint64 bytes);
    // Keeps `bytes` of the room; the platform's error when the data then passes the ceiling.
    void Keep(qint64 bytes);
    // Room() and Keep() for bytes at hand.
    void Append(const char* bytes, qint64 size);

    qint64 Size() const { return size_; }
    QByteArray Take();

  private:
    qint64 ceiling_;
    QByteArray room_;
    qint64 size_ = 0;
};
