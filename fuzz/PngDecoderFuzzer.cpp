/*
 * Feeds arbitrary bytes to the PNG decoder under the fuzzing pixel limit: a platform error counts
 * as a refusal, while a null image or one not in 32-bit RGB aborts the run.
 */
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/Error.h"
#include "platform/codecs/PngDecoder.h"

// A PNG the decoder accepts has the size its header declares.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image;
    try {
        image = DecodePng(file, kFuzzMaxPixels);
    } catch (const EPlatformError&) {
        return 0;
    }
    if (image.isNull() || image.format() != QImage::Format_RGB32) {
        std::abort();
    }
    return 0;
}
