/*
 * Times the JPEG and BMP codecs on a synthetic 24 megapixel photograph against djpeg, cjpeg and a
 * plain file copy. Each group function writes its input files once, while it builds the list, so
 * that preparation stays out of the measured time. The measures share ownership of the temporary
 * directory and the bitmap, which therefore outlive the function that made them.
 */
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Harness.h"
#include "Inputs.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"

namespace {

constexpr int kWidth = 6000;  // 24 megapixels, a current camera's picture
constexpr int kHeight = 4000;

std::vector<TBenchmark> JpegBenchmarks() {
    auto dir = std::make_shared<QTemporaryDir>();
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetImage(SyntheticPhoto(kWidth, kHeight, QImage::Format_RGB888), TPixelFormat::pf24bit);
    const QString ppm = dir->filePath("photo.ppm");
    const QString jpeg = dir->filePath("photo.jpg");
    const QString ours = dir->filePath("ours.jpg");
    WriteWholeFile(ppm, PpmBytes(bitmap->Image()));
    WriteWholeFile(jpeg, EncodeJpeg(*bitmap));
    return {
        {"jpeg decode 24 MP vs djpeg", 1.05,
         Timed([dir, jpeg] { DecodeJpeg(ReadWholeFile(jpeg)); }), Timed([dir, jpeg] {
             // The decoded picture is discarded, since our side writes no file either.
             RunProgram("djpeg", {"-outfile", "/dev/null", jpeg});
         })},
        {"jpeg encode 24 MP vs cjpeg", 1.05,
         Timed([dir, bitmap, ours] { WriteWholeFile(ours, EncodeJpeg(*bitmap)); }),
         Timed([dir, ppm] { RunCjpeg(ppm, dir->filePath("cjpeg.jpg")); })},
    };
}

std::vector<TBenchmark> BmpBenchmarks() {
    auto dir = std::make_shared<QTemporaryDir>();
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetImage(SyntheticPhoto(kWidth, kHeight, QImage::Format_RGB32), TPixelFormat::pf32bit);
    const QString bmp = dir->filePath("photo.bmp");
    const QString copy = dir->filePath("copy.bmp");
    WriteWholeFile(bmp, WriteBmp(*bitmap));
    // Both BMP benchmarks share this reference, a copy of the same picture's file.
    const TMeasure copyFile = Timed([dir, bmp, copy] { CopyFile(bmp, copy); });
    return {
        {"bmp read 24 MP 32-bit vs copy", 2.0, Timed([dir, bmp] { ReadBmp(ReadWholeFile(bmp)); }),
         copyFile},
        {"bmp write 24 MP 32-bit vs copy", 2.0,
         Timed([dir, bitmap] { WriteWholeFile(dir->filePath("ours.bmp"), WriteBmp(*bitmap)); }),
         copyFile},
    };
}

// The initialiser registers the groups as the program starts; the second is registered only if the
// first call returned true.
const bool registered = RegisterBenchmarkGroup({"jpeg", JpegBenchmarks}) &&
                        RegisterBenchmarkGroup({"bmp", BmpBenchmarks});

}  // namespace
