/*
 * Holds EncodeJpeg and DecodeJpeg to the results of the cjpeg and djpeg command-line tools.
 * Encoded output has to equal cjpeg's byte for byte, and decoded pixels have to equal djpeg's
 * exactly, over generated pictures, a photograph and a folder tree of samples. Tests that run the
 * tools are skipped when these are not installed. The last test needs no tools and checks error
 * messages, the pixel limit and a truncated file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/JpegCodec.h"
#include "support/ImageTools.h"

namespace {

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave only the helper and the test would go on.
#define SKIP_WITHOUT_TOOLS()                                                       \
    if (!HaveJpegTools()) {                                                        \
        GTEST_SKIP() << "cjpeg and djpeg (libjpeg-turbo-progs) are not installed"; \
    }

// Smooth gradients with some noise, at a size that is no multiple of the 16-pixel MCU.
QImage TestPicture(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    // A fixed seed makes the picture the same on every run, and the unsigned arithmetic wraps on
    // overflow.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245 + 12345;
            // The top five bits give noise from 0 to 31.
            const int n = static_cast<int>(noise >> 27);
            // The masks wrap sums above 255 instead of clamping them. At width 37, x = 36 gives
            // 248, and noise of 31 makes 279, which wraps to 23; this puts some hard edges into
            // the gradient.
            image.setPixel(x, y,
                           qRgb((x * 255 / width + n) & 0xFF, (y * 255 / height) & 0xFF,
                                ((x + y) * 3 + n * 2) & 0xFF));
        }
    }
    return image;
}

// Callers should look at exitCode before relying on the image, since the output is parsed whatever
// the tool returned.
QImage Djpeg(const QString& path, int* exitCode) {
    const TToolResult result = RunTool("djpeg", {"-pnm", path});
    *exitCode = result.exitCode;
    return ReadPnm(result.output);
}

QString JpegDir() {
    return TestDataDir() + QStringLiteral("/jpeg");
}

}  // namespace

TEST(JpegCodec, EncodesTheSameBytesAsCjpeg) {
    SKIP_WITHOUT_TOOLS();
    // The sizes cover whole 16-pixel blocks (64 x 48), partly filled ones at the right and bottom
    // edges, and a single pixel.
    const struct {
        const char* name;
        TPixelFormat format;
        QImage image;
    } cases[] = {
        {"24 bit", TPixelFormat::pf24bit, TestPicture(37, 23, QImage::Format_RGB888)},
        {"32 bit, fourth byte dropped", TPixelFormat::pf32bit,
         TestPicture(64, 48, QImage::Format_RGB32)},
        {"8 bit paletted", TPixelFormat::pf8bit,
         TestPicture(17, 9, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8)},
        {"one pixel", TPixelFormat::pf24bit, TestPicture(1, 1, QImage::Format_RGB888)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        bitmap.SetImage(c.image, c.format);
        const QByteArray ours = EncodeJpeg(bitmap);
        // Guards the comparison below, which two empty results would pass.
        EXPECT_FALSE(ours.isEmpty());
        EXPECT_TRUE(ours == Cjpeg(c.image));
    }
}

TEST(JpegCodec, EncodesARealPhotographLikeCjpeg) {
    SKIP_WITHOUT_TOOLS();
    const QString ppm = JpegDir() + "/third_party/testorig.ppm";
    // Stops here if the sample is absent, before anything tries to read it.
    ASSERT_TRUE(QFile::exists(ppm)) << ppm.toStdString();
    TBitmap bitmap;
    bitmap.SetImage(ReadPnm(ReadWholeFile(ppm)), TPixelFormat::pf24bit);
    // cjpeg reads the file itself, and these options spell out the settings that EncodeJpeg's
    // output has to match.
    const QByteArray cjpeg =
        RunTool("cjpeg", {"-quality", "90", "-dct", "float", "-baseline", ppm}).output;
    EXPECT_TRUE(EncodeJpeg(bitmap) == cjpeg);
}

TEST(JpegCodec, DecodesEverySampleLikeDjpegAndRefusesWhatItRefuses) {
    SKIP_WITHOUT_TOOLS();
    QStringList files;
    for (const QString& folder : {QStringLiteral("third_party"), QStringLiteral("derived")}) {
        for (const QString& name : QDir(JpegDir() + "/" + folder).entryList({"*.jpg"})) {
            files << JpegDir() + "/" + folder + "/" + name;
        }
    }
    // Without this check an empty folder would let the loop below pass with nothing compared.
    ASSERT_FALSE(files.isEmpty()) << "no samples in " << JpegDir().toStdString();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        int djpegExit = 0;
        const QImage reference = Djpeg(file, &djpegExit);
        const QByteArray bytes = ReadWholeFile(file);
        // djpeg ends with 2 after warnings about corrupt data, with the image it could decode.
        if (djpegExit == 1) {
            // What djpeg gives up on must raise an error here too, and there is no reference
            // picture to compare.
            EXPECT_THROW(DecodeJpeg(bytes), EPlatformError);
            continue;
        }
        const TBitmap bitmap = DecodeJpeg(bytes);
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
        // Zero means no rounding difference is tolerated in any channel.
        EXPECT_EQ(MaxChannelDifference(bitmap.Image(), reference), 0);
    }
}

TEST(JpegCodec, DecodesItsOwnOutputLikeDjpeg) {
    SKIP_WITHOUT_TOOLS();
    QTemporaryDir dir;
    TBitmap bitmap;
    bitmap.SetImage(TestPicture(50, 30, QImage::Format_RGB888), TPixelFormat::pf24bit);
    const QString path = dir.filePath("ours.jpg");
    WriteWholeFile(path, EncodeJpeg(bitmap));
    int exitCode = 0;
    const QImage reference = Djpeg(path, &exitCode);
    // Stricter than the sample test: even a warning, exit code 2, fails for a file EncodeJpeg
    // wrote.
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(MaxChannelDifference(DecodeJpeg(ReadWholeFile(path)).Image(), reference), 0);
}

TEST(JpegCodec, ReportsLibjpegErrorsAndOversizedImages) {
    // Returns the error's text, or an empty string when decoding succeeds.
    auto messageOf = [](const QByteArray& bytes, qint64 maxPixels) {
        try {
            DecodeJpeg(bytes, maxPixels);
        } catch (const EPlatformError& error) {
            return error.Message();
        }
        return QString();
    };
    // 0x47 and 0x49 are the letters G and I, the first two bytes given.
    EXPECT_EQ(messageOf("GIF89a", kMaxImagePixels), "Not a JPEG file: starts with 0x47 0x49");
    EXPECT_EQ(messageOf(QByteArray(), kMaxImagePixels), "Empty input file");

    TBitmap bitmap;
    bitmap.SetImage(TestPicture(100, 80, QImage::Format_RGB888), TPixelFormat::pf24bit);
    const QByteArray file = EncodeJpeg(bitmap);
    // 100 x 80 is 8000 pixels, one more than the limit passed in.
    EXPECT_EQ(messageOf(file, 7999), "Image is too large to open (100 x 80 pixels)");
    EXPECT_EQ(messageOf(file.left(file.size() / 2), kMaxImagePixels), QString())
        << "a truncated file decodes as far as it goes, as djpeg does";
    // An empty bitmap is an error here, whereas WriteBmp returns no bytes for one.
    EXPECT_THROW(EncodeJpeg(TBitmap()), EPlatformError);
}
