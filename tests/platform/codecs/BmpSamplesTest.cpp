#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpReader.h"
#include "support/ImageTools.h"

namespace {

QString SuiteDir() {
    return TestDataDir() + QStringLiteral("/bmpsuite");
}

// Pixels compared with the reference, only where it is opaque: the program keeps no alpha.
int MaxDifferenceWhereOpaque(const QImage& ours, const QImage& reference) {
    if (ours.size() != reference.size()) {
        return -1;
    }
    QImage opaqueOnly = ours.convertToFormat(QImage::Format_ARGB32);
    const QImage ref = reference.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ref.height(); ++y) {
        for (int x = 0; x < ref.width(); ++x) {
            if (qAlpha(ref.pixel(x, y)) != 255) {
                opaqueOnly.setPixel(x, y, ref.pixel(x, y));
            }
        }
    }
    return MaxChannelDifference(opaqueOnly, ref);
}

void ExpectDecodesLike(const QString& file, const QString& referencePng, int tolerance) {
    const TBitmap bitmap = ReadBmp(ReadWholeFile(SuiteDir() + "/" + file));
    const QImage reference(SuiteDir() + "/html/" + referencePng);
    ASSERT_FALSE(reference.isNull()) << referencePng.toStdString();
    const int difference = MaxDifferenceWhereOpaque(bitmap.Image(), reference);
    EXPECT_GE(difference, 0) << "size differs";
    EXPECT_LE(difference, tolerance);
}

}  // namespace

TEST(BmpSamples, EveryGoodFileDecodesToItsReferencePixels) {
    QFile index(SuiteDir() + "/INDEX.tsv");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QByteArray& line : index.readAll().split('\n')) {
        const QList<QByteArray> columns = line.split('\t');
        if (columns.size() < 11 || !columns[0].startsWith("g/")) {
            continue;
        }
        const QString file = QString::fromUtf8(columns[0]);
        SCOPED_TRACE(file.toStdString());
        // A file with non-square pixels lists a stretched rendering first; ours is the plain one.
        const QString reference = QString::fromUtf8(columns[10].split(',').last());
        ExpectDecodesLike(file, reference, columns[1] == "16" ? 1 : 0);
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// What a careful reader does with each questionable file: decode what is unambiguous (pixels
// an RLE stream skips take palette entry 0, alpha is dropped, colour profiles are not applied,
// oversized or short palettes are clamped), and refuse what the program could not keep at its
// depth (2 and 64 bits) or does not decode (embedded JPEG/PNG, OS/2 Huffman and RLE24, CE's
// alpha bit fields).
TEST(BmpSamples, QuestionableFilesFollowThePinnedPolicy) {
    const struct {
        const char* file;
        const char* reference;  // nullptr: refused
        int tolerance;
    } policy[] = {
        {"q/pal1huffmsb.bmp", nullptr, 0},
        {"q/pal1p1.bmp", "pal1p1.png", 0},
        {"q/pal2.bmp", nullptr, 0},
        {"q/pal2color.bmp", nullptr, 0},
        {"q/pal4rlecut.bmp", "pal4rlecut-0.png", 0},
        {"q/pal4rletrns.bmp", "pal4rletrns-0.png", 0},
        {"q/pal8offs.bmp", "pal8.png", 0},
        {"q/pal8os2-hs.bmp", "pal8.png", 0},
        {"q/pal8os2-sz.bmp", "pal8.png", 0},
        {"q/pal8os2sp.bmp", "pal8.png", 0},
        {"q/pal8os2v2-16.bmp", "pal8.png", 0},
        {"q/pal8os2v2-40sz.bmp", "pal8.png", 0},
        {"q/pal8os2v2-sz.bmp", "pal8.png", 0},
        {"q/pal8os2v2.bmp", "pal8.png", 0},
        {"q/pal8oversizepal.bmp", "pal8.png", 0},
        {"q/pal8rlecut.bmp", "pal8rlecut-0.png", 0},
        {"q/pal8rletrns.bmp", "pal8rletrns-0.png", 0},
        {"q/rgb16-231.bmp", "rgb16-231.png", 0},
        {"q/rgb16-3103.bmp", "rgb16-3103.png", 0},
        {"q/rgb16faketrns.bmp", "rgb16.png", 0},
        {"q/rgb24jpeg.bmp", nullptr, 0},
        {"q/rgb24largepal.bmp", "rgb24.png", 0},
        {"q/rgb24lprof.bmp", "rgb24.png", 0},
        {"q/rgb24png.bmp", nullptr, 0},
        {"q/rgb24prof.bmp", "rgb24.png", 0},
        // Its pixels are in another colour space; without colour management they differ.
        {"q/rgb24prof2.bmp", "rgb24.png", 255},
        {"q/rgb24rle24.bmp", nullptr, 0},
        {"q/rgb32-111110.bmp", "rgb24.png", 1},
        {"q/rgb32-7187.bmp", "rgb32-7187.png", 0},
        {"q/rgb32-xbgr.bmp", "rgb24.png", 0},
        {"q/rgb32fakealpha.bmp", "rgb24.png", 0},
        {"q/rgb32h52.bmp", "rgb24.png", 0},
        {"q/rgba16-1924.bmp", "rgba16-1924.png", 0},
        {"q/rgba16-4444.bmp", "rgba16-4444.png", 0},
        {"q/rgba16-5551.bmp", "rgba16-5551.png", 0},
        {"q/rgba32-1.bmp", "rgba32.png", 0},
        {"q/rgba32-1010102.bmp", "rgba32-1010102.png", 0},
        {"q/rgba32-2.bmp", "rgba32.png", 0},
        {"q/rgba32-61754.bmp", "rgba32-61754.png", 0},
        {"q/rgba32-81284.bmp", "rgba32-81284.png", 0},
        {"q/rgba32abf.bmp", nullptr, 0},
        {"q/rgba32h56.bmp", "rgba32.png", 0},
        {"q/rgba64.bmp", nullptr, 0},
    };
    EXPECT_EQ(QDir(SuiteDir() + "/q").entryList(QDir::Files).size(), std::size(policy));
    for (const auto& entry : policy) {
        SCOPED_TRACE(entry.file);
        if (entry.reference == nullptr) {
            EXPECT_THROW(ReadBmp(ReadWholeFile(SuiteDir() + "/" + entry.file)), EPlatformError);
        } else {
            ExpectDecodesLike(entry.file, entry.reference, entry.tolerance);
        }
    }
}

// Bad files are refused, except where only a field that the reader does not rely on is wrong
// (file size, image size, density) or the palette is clamped to what the depth allows.
TEST(BmpSamples, BadFilesAreRefusedOrDecodeWithinTheirHeaderSize) {
    const QStringList decoded = {"b/badbitssize.bmp", "b/baddens1.bmp",       "b/baddens2.bmp",
                                 "b/badfilesize.bmp", "b/badpalettesize.bmp", "b/rgb16-880.bmp"};
    QStringList files;
    for (const QString& folder : {QStringLiteral("b"), QStringLiteral("x")}) {
        for (const QString& name : QDir(SuiteDir() + "/" + folder).entryList(QDir::Files)) {
            files << folder + "/" + name;
        }
    }
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = ReadWholeFile(SuiteDir() + "/" + file);
        if (decoded.contains(file)) {
            const TBitmap bitmap = ReadBmp(bytes);
            EXPECT_EQ(bitmap.Width(), 127);
            EXPECT_EQ(bitmap.Height(), 64);
        } else {
            EXPECT_THROW(ReadBmp(bytes), EPlatformError);
        }
    }
}

TEST(BmpSamples, RealTrueColourFilesDecodeLikeQtsOwnReader) {
    const QString dir = TestDataDir() + "/bmp-extra";
    const QStringList names = QDir(dir).entryList({"*.bmp"}, QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << "no samples in " << dir.toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const TBitmap bitmap = ReadBmp(ReadWholeFile(dir + "/" + name));
        EXPECT_EQ(MaxDifferenceWhereOpaque(bitmap.Image(), QImage(dir + "/" + name)), 0);
    }
}
