#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/Error.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/JpegError.h"

namespace {

// A progressive file can hold any number of scans, each of which costs a pass over the whole
// image; real encoders write about ten. The limit keeps a tiny hostile file from taking hours.
constexpr int kMaxScans = 1000;

// The codec lives on the heap, so nothing of it is held in registers across the jump back
// from libjpeg, and it is released however decoding ends.
struct TDecoder {
    TDecoder() { codec.err = &errors.manager; }
    ~TDecoder() { jpeg_destroy_decompress(&codec); }
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    jpeg_decompress_struct codec{};
    TJpegErrorManager errors;
    jpeg_progress_mgr progress{};
    QImage image;
    std::vector<JSAMPLE> cmykRow;
};

void LimitScans(j_common_ptr common) {
    auto* codec = reinterpret_cast<j_decompress_ptr>(common);
    if (codec->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<TJpegErrorManager*>(common->err);
        std::snprintf(errors->message, sizeof errors->message, "JPEG image has more than %d scans",
                      kMaxScans);
        std::longjmp(errors->jump, 1);
    }
}

bool IsCmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// The conversion djpeg applies when it writes a CMYK file as PPM.
void CmykToRgb(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const double k = cmyk[3];
        for (int channel = 0; channel < 3; ++channel) {
            rgb[channel] = static_cast<uchar>(cmyk[channel] * k / 255.0 + 0.5);
        }
    }
}

void ReadPixels(TDecoder& decoder) {
    jpeg_decompress_struct& codec = decoder.codec;
    const bool cmyk = IsCmyk(codec.out_color_space);
    if (cmyk) {
        decoder.cmykRow.resize(static_cast<std::size_t>(codec.output_width) * 4);
    }
    while (codec.output_scanline < codec.output_height) {
        uchar* out = decoder.image.scanLine(static_cast<int>(codec.output_scanline));
        JSAMPROW row = cmyk ? decoder.cmykRow.data() : out;
        jpeg_read_scanlines(&codec, &row, 1);
        if (cmyk) {
            CmykToRgb(decoder.cmykRow.data(), out, codec.output_width);
        }
    }
}

}  // namespace

TBitmap DecodeJpeg(const QByteArray& file, qint64 maxPixels) {
    const auto decoder = std::make_unique<TDecoder>();
    jpeg_decompress_struct& codec = decoder->codec;
    if (setjmp(decoder->errors.jump) != 0) {
        throw EPlatformError(decoder->errors.Message());
    }
    jpeg_create_decompress(&codec);
    decoder->progress.progress_monitor = LimitScans;
    codec.progress = &decoder->progress;
    jpeg_mem_src(&codec, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&codec, TRUE);
    CheckImageSize(codec.image_width, codec.image_height, maxPixels);
    codec.out_color_space = IsCmyk(codec.jpeg_color_space) ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&codec);
    decoder->image =
        AllocateImage(codec.output_width, codec.output_height, QImage::Format_RGB888, maxPixels);
    ReadPixels(*decoder);
    jpeg_finish_decompress(&codec);

    TBitmap bitmap;
    bitmap.SetImage(std::move(decoder->image), TPixelFormat::pf24bit);
    bitmap.SetJpegFile(file);
    return bitmap;
}
