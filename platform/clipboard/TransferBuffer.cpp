/*
 * Collects bytes in one growing block that runs ahead of what is kept: `size_` counts the data,
 * while `room_` may be longer until Take() trims it.
 */
#include "platform/clipboard/TransferBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/Error.h"
#include "platform/clipboard/TransferLimits.h"

TTransferBuffer::TTransferBuffer(qint64 ceiling, qint64 expected) : ceiling_(ceiling) {
    if (expected > 0 && expected <= ceiling) {
        room_.reserve(expected);
    }
}

std::span<char> TTransferBuffer::Room(qint64 bytes) {
    // With a ceiling of 10 and 8 bytes kept, Room(5) ends at 11 and gives 3 bytes; filling them
    // all makes Keep() throw.
    const qint64 end = size_ + std::min(bytes, ceiling_ + 1 - size_);
    if (end > room_.capacity()) {
        // Doubling keeps the reallocations few; the pages past the data are never touched, so
        // they take address space, not memory.
        room_.reserve(std::min(std::max(end, 2 * room_.capacity()), ceiling_ + 1));
    }
    room_.resize(end);
    return {room_.data() + size_, static_cast<size_t>(end - size_)};
}

void TTransferBuffer::Keep(qint64 bytes) {
    size_ += bytes;
    if (size_ > ceiling_) {
        throw EPlatformError(TransferMessages::TooLarge(ceiling_));
    }
}

void TTransferBuffer::Append(const char* bytes, qint64 size) {
    // Checked before Room(), which may give less than `size`: the copy would run past its end.
    if (size_ + size > ceiling_) {
        throw EPlatformError(TransferMessages::TooLarge(ceiling_));
    }
    std::memcpy(Room(size).data(), bytes, static_cast<size_t>(size));
    Keep(size);
}

QByteArray TTransferBuffer::Take() {
    room_.resize(size_);
    size_ = 0;
    return std::exchange(room_, QByteArray());
}
