#include "platform/codecs/PngWriter.h"

#include <spng.h>

#include <QImage>
#include <memory>

#include "platform/base/Error.h"

namespace {

// Rows are converted a band at a time, so a large picture never needs a second full copy.
constexpr int kBandRows = 64;
// zlib's fastest level: a 24-megapixel photograph deflates in well under a second, while the
// default level takes several times as long for a few percent less.
constexpr int kFastestCompression = 1;

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

int AppendTo(spng_ctx* /*ctx*/, void* user, void* data, size_t length) {
    static_cast<QByteArray*>(user)->append(static_cast<const char*>(data),
                                           static_cast<qsizetype>(length));
    return 0;
}

void Check(int status) {
    if (status != 0) {
        throw EPlatformError(
            QStringLiteral("The picture cannot be written as PNG: %1").arg(spng_strerror(status)));
    }
}

}  // namespace

QByteArray WritePng(const TBitmap& bitmap) {
    const QImage& image = bitmap.Image();
    if (image.isNull()) {
        throw EPlatformError(QStringLiteral("An empty picture cannot be written as PNG"));
    }
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        throw EPlatformError(QStringLiteral("Out of memory for writing a PNG"));
    }
    QByteArray png;
    Check(spng_set_png_stream(ctx.get(), AppendTo, &png));
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(image.width());
    header.height = static_cast<uint32_t>(image.height());
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    Check(spng_set_ihdr(ctx.get(), &header));
    Check(spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kFastestCompression));
    // Photographs deflate best after the Sub filter; trying every filter on each row costs more
    // time than it saves bytes.
    Check(spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB));
    Check(spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                            SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
    const size_t rowBytes = static_cast<size_t>(image.width()) * 3;
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        const QImage band =
            image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_RGB888);
        if (band.isNull()) {
            throw EPlatformError(QStringLiteral("Out of memory for writing a PNG"));
        }
        for (int y = 0; y < rows; ++y) {
            const int status = spng_encode_row(ctx.get(), band.constScanLine(y), rowBytes);
            // The last row reports that the image is done.
            if (status != 0 && status != SPNG_EOI) {
                Check(status);
            }
        }
    }
    return png;
}
