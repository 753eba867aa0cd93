/*
 * Writes bitmaps of several depths and shapes with WritePng, reads the bytes back through Qt and
 * compares the pixels. The expected picture is taken from the bitmap itself, not from the pattern,
 * because reducing the pattern to a palette may already change its colours.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/base/Error.h"
#include "platform/codecs/PngWriter.h"

namespace {

// Every pixel differs from its neighbours, so a channel or a row out of place shows.
QImage Pattern(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The remainder keeps tall pictures in range: at y = 24 green would be 264 and becomes
            // 8.
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256));
        }
    }
    return image.convertToFormat(format);
}

TBitmap Bitmap(const QImage& image, TPixelFormat depth) {
    TBitmap bitmap;
    bitmap.SetImage(image, depth);
    return bitmap;
}

}  // namespace

TEST(PngWriter, WritesEveryDepthAClipHoldsPixelForPixel) {
    struct Case {
        const char* name;
        TBitmap bitmap;
    };
    const Case cases[] = {
        {"32-bit", Bitmap(Pattern(37, 23, QImage::Format_RGB32), TPixelFormat::pf32bit)},
        {"24-bit, as from a JPEG",
         Bitmap(Pattern(37, 23, QImage::Format_RGB888), TPixelFormat::pf24bit)},
        {"paletted", Bitmap(Pattern(37, 23, QImage::Format_Indexed8), TPixelFormat::pf8bit)},
        {"one pixel", Bitmap(Pattern(1, 1, QImage::Format_RGB32), TPixelFormat::pf32bit)},
        {"rows over several bands",
         Bitmap(Pattern(3, 200, QImage::Format_RGB32), TPixelFormat::pf32bit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage read = QImage::fromData(WritePng(c.bitmap), "PNG");
        // A null image would make the comparison below meaningless. ASSERT leaves the whole test,
        // so the cases after a failed one do not run.
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
                  c.bitmap.Image().convertToFormat(QImage::Format_RGB32));
    }
}

// An empty bitmap must raise the error and not yield an empty byte array.
TEST(PngWriter, RefusesAnEmptyBitmap) {
    EXPECT_THROW(WritePng(TBitmap()), EPlatformError);
}
