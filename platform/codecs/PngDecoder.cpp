#include "platform/codecs/PngDecoder.h"

#include <spng.h>

#include <memory>

#include "platform/base/Error.h"
#include "platform/codecs/PngChunks.h"
#include "platform/codecs/PngRgbDecoder.h"
#include "platform/image/Transparency.h"

namespace {

struct SpngContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

void Check(int result) {
    if (result != 0) {
        throw EPlatformError(
            QStringLiteral("Damaged PNG data (%1)").arg(QString::fromUtf8(spng_strerror(result))));
    }
}

}  // namespace

QImage DecodePng(const QByteArray& file, qint64 maxPixels) {
    const TPngChunks chunks = ReadPngChunks(file);
    if (std::optional<QImage> common = DecodeRgbPng(chunks, maxPixels)) {
        return *std::move(common);
    }
    // libspng is given only the chunks the policy keeps, so it inflates no side chunk either.
    const QByteArray kept = KeptChunksFile(chunks);
    const SpngContext context(spng_ctx_new(0));
    if (!context) {
        throw EPlatformError(QStringLiteral("Out of memory for the PNG decoder"));
    }
    Check(spng_set_png_buffer(context.get(), kept.constData(), static_cast<size_t>(kept.size())));
    spng_ihdr header{};
    Check(spng_get_ihdr(context.get(), &header));
    // The rows of these QImage formats are exactly the ones libspng writes, so it decodes in
    // place. 16-bit samples are kept for Qt's conversion, which rounds them as Qt's reader does.
    const bool deep = header.bit_depth == 16;
    const int format = deep ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    QImage image = AllocateImage(header.width, header.height,
                                 deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888, maxPixels);
    size_t size = 0;
    Check(spng_decoded_image_size(context.get(), format, &size));
    if (size != static_cast<size_t>(image.sizeInBytes())) {
        throw EPlatformError(QStringLiteral("Damaged PNG data (unexpected image size)"));
    }
    Check(spng_decode_image(context.get(), image.bits(), size, format, SPNG_DECODE_TRNS));
    return FlattenOverWhite(std::move(image));
}
