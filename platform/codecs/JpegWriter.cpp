#include <QtEndian>
#include <cstdlib>
#include <memory>

#include "platform/base/Error.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/JpegError.h"

namespace {

struct TEncoder {
    TEncoder() { codec.err = &errors.manager; }
    ~TEncoder() {
        jpeg_destroy_compress(&codec);
        std::free(buffer);
    }
    TEncoder(const TEncoder&) = delete;
    TEncoder& operator=(const TEncoder&) = delete;

    jpeg_compress_struct codec{};
    TJpegErrorManager errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    QImage pixels;
    J_COLOR_SPACE space = JCS_RGB;
};

// The pixels in a layout libjpeg takes as they are: RGB888 rows, or 32-bit rows whose fourth
// byte libjpeg skips. Anything else goes through RGB888.
J_COLOR_SPACE PrepareInput(const TBitmap& bitmap, QImage& pixels) {
    const QImage& image = bitmap.Image();
    switch (image.format()) {
        case QImage::Format_RGB888:
            pixels = image;
            return JCS_RGB;
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
            pixels = image;
            return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        default:
            pixels = image.convertToFormat(QImage::Format_RGB888);
            return JCS_RGB;
    }
}

void SetParameters(jpeg_compress_struct& codec, int quality) {
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    // What the defaults already give is set again here: these are the file's agreed format.
    codec.dct_method = JDCT_FLOAT;
    codec.comp_info[0].h_samp_factor = 2;
    codec.comp_info[0].v_samp_factor = 2;
    for (int chroma = 1; chroma < 3; ++chroma) {
        codec.comp_info[chroma].h_samp_factor = 1;
        codec.comp_info[chroma].v_samp_factor = 1;
    }
    codec.optimize_coding = FALSE;
    codec.restart_interval = 0;
    codec.restart_in_rows = 0;
    codec.write_JFIF_header = TRUE;
    codec.JFIF_major_version = 1;
    codec.JFIF_minor_version = 1;
    codec.density_unit = 0;
    codec.X_density = 1;
    codec.Y_density = 1;
}

}  // namespace

QByteArray EncodeJpeg(const TBitmap& bitmap, int quality) {
    // Refused before the pixels are converted for the encoder, which would cost their size again.
    if (bitmap.Width() > JPEG_MAX_DIMENSION || bitmap.Height() > JPEG_MAX_DIMENSION) {
        throw EPlatformError(
            QStringLiteral(
                "Image is too large to save as JPEG (%1 x %2 pixels, at most %3 each way)")
                .arg(bitmap.Width())
                .arg(bitmap.Height())
                .arg(JPEG_MAX_DIMENSION));
    }
    const auto encoder = std::make_unique<TEncoder>();
    jpeg_compress_struct& codec = encoder->codec;
    // Kept with the encoder rather than in a local, which the jump back could clobber.
    encoder->space = PrepareInput(bitmap, encoder->pixels);
    if (setjmp(encoder->errors.jump) != 0) {
        throw EPlatformError(encoder->errors.Message());
    }
    jpeg_create_compress(&codec);
    jpeg_mem_dest(&codec, &encoder->buffer, &encoder->size);
    codec.image_width = static_cast<JDIMENSION>(encoder->pixels.width());
    codec.image_height = static_cast<JDIMENSION>(encoder->pixels.height());
    codec.in_color_space = encoder->space;
    codec.input_components = encoder->space == JCS_RGB ? 3 : 4;
    SetParameters(codec, quality);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        // libjpeg only reads the rows, but its interface takes them as writable.
        JSAMPROW row = const_cast<JSAMPROW>(
            encoder->pixels.constScanLine(static_cast<int>(codec.next_scanline)));
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    return QByteArray(reinterpret_cast<const char*>(encoder->buffer),
                      static_cast<qsizetype>(encoder->size));
}
