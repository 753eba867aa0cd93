#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/Error.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/PictureHeaders.h"

// A bitmap the reader accepts must survive the writer and a second read unchanged, and its
// header must be one the size check of dropped files reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TBitmap bitmap;
    try {
        bitmap = ReadBmp(file, kFuzzMaxPixels);
    } catch (const EPlatformError&) {
        return 0;
    }
    if (!bitmap.Empty()) {
        LargestBmpFile(file);
    }
    const TBitmap again = ReadBmp(WriteBmp(bitmap), kFuzzMaxPixels);
    if (again.Image() != bitmap.Image() || again.PixelFormat() != bitmap.PixelFormat()) {
        std::abort();
    }
    return 0;
}
