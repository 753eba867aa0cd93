#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/Error.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/PictureHeaders.h"

// A JPEG the reader accepts has a header the size check of dropped files finds and accepts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TBitmap bitmap;
    try {
        bitmap = DecodeJpeg(file, kFuzzMaxPixels);
    } catch (const EPlatformError&) {
        return 0;
    }
    try {
        if (LargestJpegFile(file) < qint64(bitmap.Width()) * bitmap.Height()) {
            std::abort();
        }
    } catch (const EPlatformError&) {
        std::abort();
    }
    return 0;
}
