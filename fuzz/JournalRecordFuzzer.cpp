#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "clips/BoardRecord.h"
#include "clips/ImageRecord.h"
#include "clips/RecordChecks.h"
#include "platform/base/Error.h"

namespace {

// The bytes that carry pixels; QImage's own comparison looks indexed pixels up in the palette,
// and a record may hold indices beyond it.
bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable()) {
        return false;
    }
    const auto rowBytes = static_cast<size_t>((qint64(a.width()) * a.depth() + 7) / 8);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

bool SameImage(const TBitmap& a, const TBitmap& b) {
    return SamePixels(a.Image(), b.Image()) && a.PixelFormat() == b.PixelFormat() &&
           a.BitMasks() == b.BitMasks() && a.SourceBytes() == b.SourceBytes();
}

}  // namespace

// The first byte picks the record kind and whether its checksum is made right, so the fields
// behind the checksum are reached too. A record that is read must write back to the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    QByteArray record(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    if (data[0] & 1) {
        AppendChecksum(record);
    }
    try {
        if (data[0] & 2) {
            const TBoardRecord board = DecodeBoardRecord(record);
            if (DecodeBoardRecord(EncodeBoardRecord(board)).clips.size() != board.clips.size()) {
                std::abort();
            }
        } else {
            const TBitmap image = DecodeImageRecord(record, kFuzzMaxPixels);
            if (!SameImage(DecodeImageRecord(EncodeImageRecord(image), kFuzzMaxPixels), image)) {
                std::abort();
            }
        }
    } catch (const EPlatformError&) {
    }
    return 0;
}
