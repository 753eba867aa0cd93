#include "platform/codecs/PictureHeaders.h"

#include "platform/base/Error.h"
#include "platform/codecs/BmpHeaders.h"

namespace {

constexpr qint64 kJpegBytesPerSample = 4;

int BigEndian16(const unsigned char* bytes) {
    return bytes[0] << 8 | bytes[1];
}

bool IsFrameMarker(int marker) {
    // SOF0 to SOF15, but for DHT, JPG and DAC, which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool StandsAlone(int marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

[[noreturn]] void NoJpegHeader() {
    throw EPlatformError(QStringLiteral("No JPEG picture header found"));
}

}  // namespace

qint64 LargestJpegFile(const QByteArray& head) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.constData());
    const qint64 size = head.size();
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        NoJpegHeader();
    }
    // Marker segments are stepped over by their lengths up to the frame header, as a decoder
    // reads them; bytes between segments are skipped.
    for (qint64 at = 2; at + 4 <= size;) {
        const int marker = bytes[at + 1];
        if (bytes[at] != 0xFF || marker == 0xFF || marker == 0x00 || StandsAlone(marker)) {
            at += bytes[at] != 0xFF || marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            break;
        }
        if (IsFrameMarker(marker)) {
            if (at + 10 > size) {
                break;
            }
            const qint64 height = BigEndian16(bytes + at + 5);
            const qint64 width = BigEndian16(bytes + at + 7);
            const qint64 components = bytes[at + 9];
            return width * height * components * kJpegBytesPerSample;
        }
        at += 2 + BigEndian16(bytes + at + 2);
    }
    NoJpegHeader();
}

qint64 LargestBmpFile(const QByteArray& head) {
    const TBmpLayout layout = ParseBmpHeaders(head);
    const bool runLength = layout.compression == kBiRle8 || layout.compression == kBiRle4;
    // Every row ends in a two-byte code, the last one in another.
    const qint64 rows = runLength ? (2 * layout.width + 2) * layout.height + 2
                                  : (layout.width * layout.bitCount + 31) / 32 * 4 * layout.height;
    return layout.pixelOffset + rows;
}
