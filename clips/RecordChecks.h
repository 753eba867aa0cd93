#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <functional>

// Where the bytes of a record go, piece by piece, so a large one is never held whole.
using TByteSink = std::function<void(QByteArrayView)>;

// Every journal record ends in the CRC-32 of all bytes before it.
void AppendChecksum(QByteArray& record);
// Hands a record's pieces on and ends it with the checksum of them all, as AppendChecksum does.
class TChecksummedSink {
  public:
    explicit TChecksummedSink(const TByteSink& write) : write_(write) {}
    void Write(QByteArrayView bytes);
    void Finish();

  private:
    const TByteSink& write_;
    std::uint32_t checksum_ = 0;
};

// The record without its checksum, a view into `record`; raises the platform error naming `what`
// when the record is too short or its checksum does not match.
QByteArrayView CheckedBody(const QByteArray& record, const char* what);

// Reads fields in order from a record body; raises the platform error past its end.
class TRecordReader {
  public:
    TRecordReader(QByteArrayView body, const char* what) : body_(body), what_(what) {}

    std::uint32_t U32();
    std::uint64_t U64();
    QByteArray Bytes(std::uint32_t size);
    // The next `size` bytes without a copy: a record's pixels are most of it.
    QByteArrayView View(std::uint32_t size);
    void ExpectTag(const char* tag);
    void ExpectEnd() const;

  private:
    void Need(qint64 size) const;
    [[noreturn]] void Damaged() const;

    QByteArrayView body_;
    const char* what_;
    qint64 at_ = 0;
};

void AppendU64(QByteArray& out, std::uint64_t value);
