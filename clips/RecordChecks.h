#pragma once

#include <QByteArray>
#include <cstdint>

// Every journal record ends in the CRC-32 of all bytes before it.
void AppendChecksum(QByteArray& record);
// The record without its checksum; raises the platform error naming `what` when the record is
// too short or its checksum does not match.
QByteArray CheckedBody(const QByteArray& record, const char* what);

// Reads fields in order from a record body; raises the platform error past its end.
class TRecordReader {
  public:
    TRecordReader(const QByteArray& body, const char* what) : body_(body), what_(what) {}

    std::uint32_t U32();
    std::uint64_t U64();
    QByteArray Bytes(std::uint32_t size);
    void ExpectTag(const char* tag);
    void ExpectEnd() const;

  private:
    void Need(qint64 size) const;
    [[noreturn]] void Damaged() const;

    const QByteArray& body_;
    const char* what_;
    qint64 at_ = 0;
};

void AppendU64(QByteArray& out, std::uint64_t value);
