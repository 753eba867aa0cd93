#include <cstddef>
#include <cstdint>

#include "platform/Error.h"
#include "platform/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        DecodeJpeg(file, kFuzzMaxPixels);
    } catch (const EPlatformError&) {
    }
    return 0;
}
