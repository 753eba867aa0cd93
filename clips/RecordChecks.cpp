/*
 * Seals journal records with a trailing checksum and reads them back with every length checked.
 * CheckedBody verifies the checksum and strips it, and TRecordReader then walks the remaining
 * body, moving at_ past each field only after Need has found enough bytes.
 */
#include "clips/RecordChecks.h"

#include <libdeflate.h>

#include <cstring>

#include "platform/base/Error.h"
#include "platform/base/LittleEndian.h"

namespace {

constexpr qint64 kChecksumSize = 4;

// Passing an earlier result as `before` continues it, so the checksum of two pieces in turn equals
// that of both joined.
std::uint32_t Checksum(const char* data, qint64 size, std::uint32_t before = 0) {
    return libdeflate_crc32(before, data, static_cast<size_t>(size));
}

}  // namespace

void AppendChecksum(QByteArray& record) {
    AppendU32(record, Checksum(record.constData(), record.size()));
}

void TChecksummedSink::Write(QByteArrayView bytes) {
    checksum_ = Checksum(bytes.data(), bytes.size(), checksum_);
    write_(bytes);
}

// The field goes to write_ directly, so it does not count towards the checksum.
void TChecksummedSink::Finish() {
    QByteArray field;
    AppendU32(field, checksum_);
    write_(field);
}

QByteArrayView CheckedBody(const QByteArray& record, const char* what) {
    const qint64 bodySize = record.size() - kChecksumSize;
    // The size test comes first, so a record under 4 bytes is refused before its checksum field is
    // read.
    if (bodySize < 0 ||
        ReadU32(record.constData() + bodySize) != Checksum(record.constData(), bodySize)) {
        throw EPlatformError(QStringLiteral("The %1 is damaged").arg(QLatin1String(what)));
    }
    return QByteArrayView(record).first(bodySize);
}

// Low half first, the order U64 reads: 0x100000002 is stored as 2, then 1.
void AppendU64(QByteArray& out, std::uint64_t value) {
    AppendU32(out, static_cast<std::uint32_t>(value));
    AppendU32(out, static_cast<std::uint32_t>(value >> 32));
}

std::uint32_t TRecordReader::U32() {
    Need(4);
    const std::uint32_t value = ReadU32(body_.constData() + at_);
    at_ += 4;
    return value;
}

std::uint64_t TRecordReader::U64() {
    const std::uint64_t low = U32();
    return low | std::uint64_t{U32()} << 32;
}

QByteArray TRecordReader::Bytes(std::uint32_t size) {
    return View(size).toByteArray();
}

QByteArrayView TRecordReader::View(std::uint32_t size) {
    Need(size);
    const QByteArrayView bytes = body_.sliced(at_, size);
    at_ += size;
    return bytes;
}

void TRecordReader::ExpectTag(const char* tag) {
    const auto size = static_cast<qint64>(std::strlen(tag));
    Need(size);
    if (std::memcmp(body_.constData() + at_, tag, static_cast<size_t>(size)) != 0) {
        Damaged();
    }
    at_ += size;
}

void TRecordReader::ExpectEnd() const {
    if (at_ != body_.size()) {
        Damaged();
    }
}

// Compares with what is left instead of adding to at_: at 8 in a body of 10, U32 is refused.
void TRecordReader::Need(qint64 size) const {
    if (size > body_.size() - at_) {
        Damaged();
    }
}

void TRecordReader::Damaged() const {
    throw EPlatformError(QStringLiteral("The %1 is damaged").arg(QLatin1String(what_)));
}
