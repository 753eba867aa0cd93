#include <gtest/gtest.h>

#include "platform/BmpReader.h"
#include "platform/Error.h"
#include "platform/ImageLimits.h"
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

// A width within the pixel limit whose rows Qt cannot address: the image comes back null, as
// it does when the memory cannot be had, without anything being allocated.
constexpr qint64 kUnaddressableWidth = qint64(1) << 28;

TEST(ImageLimits, AnImageThatCannotBeAllocatedIsAnErrorNotANullImage) {
    EXPECT_EQ(MessageOf([] { AllocateImage(kUnaddressableWidth, 1, QImage::Format_Indexed8); }),
              "Not enough memory to open the image (268435456 x 1 pixels)");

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
              "Not enough memory to open the image (268435456 x 1 pixels)");
}

}  // namespace
