#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/image/ImageLimits.h"
#include "support/BmpBuilder.h"

namespace {

template <typename Step>
QString MessageOf(Step step) {
    try {
        step();
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return QString();
}

// A width within the pixel limit whose rows Qt cannot address: Qt would give a null image, as
// it does when the memory cannot be had, so the width is refused before, naming the reason.
constexpr qint64 kUnaddressableWidth = qint64(1) << 28;

TEST(ImageLimits, AWidthQtCannotHoldIsRefusedAsTooWide) {
    EXPECT_EQ(MessageOf([] { AllocateImage(kUnaddressableWidth, 1, QImage::Format_Indexed8); }),
              "Image is too wide to open (268435456 x 1 pixels)");
    // The widest 32-bit picture passes; one pixel more does not.
    EXPECT_EQ(MessageOf([] { CheckImageSize(kMaxImageWidth, 1); }), QString());
    EXPECT_EQ(MessageOf([] { CheckImageSize(kMaxImageWidth + 1, 1); }),
              "Image is too wide to open (67108864 x 1 pixels)");

    // A run-length file says nothing of its size through its length, so only the allocation
    // stands between its header and the pixels.
    TBmpFields rle;
    rle.width = static_cast<std::int32_t>(kUnaddressableWidth);
    rle.height = 1;
    rle.bitCount = 8;
    rle.compression = 1;
    rle.palette = {qRgb(0, 0, 0)};
    rle.pixels = Hex("0001");
    EXPECT_EQ(MessageOf([&] { ReadBmp(BuildBmp(rle)); }),
              "Image is too wide to open (268435456 x 1 pixels)");
}

TEST(ImageLimits, TheJpegWriterRefusesWhatItCannotHoldBeforeConvertingThePixels) {
    // An 8-bit picture would be converted to 24 bits first; libjpeg holds at most 65500 pixels.
    TBitmap wide;
    wide.SetImage(QImage(65501, 1, QImage::Format_Indexed8), TPixelFormat::pf8bit);
    EXPECT_EQ(MessageOf([&] { EncodeJpeg(wide); }),
              "Image is too large to save as JPEG (65501 x 1 pixels, at most 65500 each way)");
}

}  // namespace
