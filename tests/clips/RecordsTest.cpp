// The journal's records: what is written comes back exactly, and damaged bytes are refused.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

#include "clips/BoardRecord.h"
#include "clips/ClipLimit.h"
#include "clips/ImageRecord.h"
#include "clips/RecordChecks.h"
#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/base/LittleEndian.h"
#include "platform/codecs/JpegCodec.h"
#include "support/ImageTools.h"

namespace {

// Fills whole scan lines with random 32-bit words, the padding included; QImage aligns each line
// to 4 bytes, so the division by 4 leaves no rest. The fixed seed gives the same picture on every
// run. Only the image's format decides how the bytes are laid out, while `depth` is just the label
// handed to SetImage, so the two may differ.
TBitmap Noise(int width, int height, QImage::Format format, TPixelFormat depth, quint32 seed) {
    QImage image(width, height, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        random.fillRange(row, static_cast<qsizetype>(image.bytesPerLine() / 4));
    }
    if (format == QImage::Format_Indexed8) {
        // An indexed image needs a colour for every byte the noise can produce, so the table has
        // all 256 entries. Each entry is distinct, which makes a shifted or cut table show up in
        // the comparison.
        QList<QRgb> palette;
        for (int k = 0; k < 256; ++k) {
            palette << qRgb(k, 255 - k, k / 2);
        }
        image.setColorTable(palette);
    }
    TBitmap bitmap;
    bitmap.SetImage(image, depth);
    return bitmap;
}

// The pixels as rows of the bytes that carry them (QImage's row padding carries none).
QByteArray PixelBytes(const QImage& image) {
    QByteArray bytes;
    // Bits rounded up to whole bytes. A row of 7 pixels at 24 bits is 168 bits, so 21 bytes are
    // compared out of a scan line of 24.
    const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    }
    return bytes;
}

// Compares the metadata as well as the pixels, since a record that kept only the pixels would lose
// the palette, the masks or the original file's bytes.
void ExpectSame(const TBitmap& a, const TBitmap& b) {
    EXPECT_EQ(a.Image().size(), b.Image().size());
    EXPECT_EQ(a.Image().format(), b.Image().format());
    EXPECT_EQ(a.PixelFormat(), b.PixelFormat());
    EXPECT_EQ(a.Image().colorTable(), b.Image().colorTable());
    EXPECT_EQ(a.BitMasks(), b.BitMasks());
    EXPECT_EQ(a.SourceBytes(), b.SourceBytes());
    EXPECT_EQ(a.JpegFile(), b.JpegFile());
    // Compared with `==` inside EXPECT_TRUE so that a mismatch in a picture of several megabytes
    // does not print both byte arrays.
    EXPECT_TRUE(PixelBytes(a.Image()) == PixelBytes(b.Image()));
}

// True only when `read` throws EPlatformError. A normal return gives false, and an exception of
// another type passes through and fails the test, so a reader that stumbles into some other error
// does not count as refusing.
bool Refused(const std::function<void()>& read) {
    try {
        read();
    } catch (const EPlatformError&) {
        return true;
    }
    return false;
}

}  // namespace

TEST(JournalRecords, ImagesOfEveryDepthComeBackExactly) {
    struct Case {
        const char* name;
        TBitmap image;
    };
    // An 8-bit image labelled pf4bit: the record has to carry the label by itself, because it
    // cannot be worked out from the image's format.
    TBitmap withSource = Noise(5, 3, QImage::Format_Indexed8, TPixelFormat::pf4bit, 4);
    withSource.SetSourceBytes("BM compressed file bytes");
    TBitmap masked = Noise(9, 2, QImage::Format_RGB32, TPixelFormat::pf16bit, 5);
    // Masks of 5, 6 and 5 bits on an image held as 32-bit pixels; they too have to travel beside
    // the pixels.
    masked.SetBitMasks({0xF800, 0x07E0, 0x001F});
    // Tall enough for several strips of rows.
    const TBitmap tall = Noise(700, 2000, QImage::Format_RGB32, TPixelFormat::pf32bit, 6);
    // A drawing in the first strip and a photograph below: each strip is packed its own way.
    QImage drawing = Noise(700, 2000, QImage::Format_RGB32, TPixelFormat::pf32bit, 11).Image();
    // Rows 0 to 1599 become bands 12 rows high, alternately light and dark; rows 1600 to 1999 keep
    // their noise.
    for (int y = 0; y < 1600; ++y) {
        auto* row = reinterpret_cast<QRgb*>(drawing.scanLine(y));
        std::fill(row, row + drawing.width(), y % 24 < 12 ? qRgb(250, 250, 250) : qRgb(30, 60, 90));
        // A red bar 40 pixels wide moves one pixel right with each row and starts again every 300
        // rows. It ends at pixel 339 at the furthest, well inside the 700 of the row.
        std::fill(row + y % 300, row + y % 300 + 40, qRgb(200, 10, 10));
    }
    TBitmap drawnAbovePhoto;
    drawnAbovePhoto.SetImage(drawing, TPixelFormat::pf32bit);
    for (const Case& c :
         {Case{"32-bit", Noise(31, 17, QImage::Format_RGB32, TPixelFormat::pf32bit, 1)},
          Case{"24-bit, padded rows", Noise(7, 5, QImage::Format_RGB888, TPixelFormat::pf24bit, 2)},
          // Rows read four pixels at a time, and the pixels left over one by one.
          Case{"24-bit, long rows", Noise(333, 3, QImage::Format_RGB888, TPixelFormat::pf24bit, 8)},
          Case{"32-bit, long rows", Noise(333, 3, QImage::Format_RGB32, TPixelFormat::pf32bit, 9)},
          Case{"16-bit pixels", Noise(45, 3, QImage::Format_RGB16, TPixelFormat::pf16bit, 10)},
          Case{"8-bit palette", Noise(13, 4, QImage::Format_Indexed8, TPixelFormat::pf8bit, 3)},
          Case{"source bytes", withSource}, Case{"bit masks", masked},
          Case{"one pixel", Noise(1, 1, QImage::Format_RGB32, TPixelFormat::pf32bit, 7)},
          Case{"strips", tall}, Case{"a drawing above a photograph", drawnAbovePhoto}}) {
        // Names the case in the output of a failure, as ExpectSame's own checks cannot tell which
        // picture they were given.
        SCOPED_TRACE(c.name);
        ExpectSame(DecodeImageRecord(EncodeImageRecord(c.image)), c.image);
    }
}

TEST(JournalRecords, ARecordWrittenLateIsStoredFromThenOnAndComesBackExactly) {
    // Three strips of a drawing, which deflates to almost nothing.
    QImage drawing(1024, 3000, QImage::Format_RGB32);
    drawing.fill(qRgb(30, 60, 90));
    TBitmap picture;
    picture.SetImage(drawing, TPixelFormat::pf32bit);
    std::vector<qsizetype> sizes;
    // The number of times the callback answers false before it turns to true. With 3 each strip is
    // still deflated, with 1 only the first is, and with 0 none is.
    for (const int onTime : {3, 1, 0}) {
        SCOPED_TRACE(onTime);
        int asked = 0;
        QByteArray record;
        // The record arrives in pieces through the first callback, so they are appended in order.
        // The second callback is asked as the writing goes on; once it answers true, the strips
        // from there on are stored as they are.
        WriteImageRecord(
            picture, [&record](QByteArrayView bytes) { record.append(bytes); },
            [&asked, onTime](double /*done*/) { return asked++ >= onTime; });
        // Stored and deflated strips may stand side by side in one record, and the reader has to
        // put the same picture together from either.
        EXPECT_EQ(DecodeImageRecord(record).Image(), drawing);
        sizes.push_back(record.size());
    }
    // Each strip stored takes all its bytes: two strips of the three are almost 8 MB.
    EXPECT_LT(sizes[0], 1 << 20);
    // The picture takes 1024 x 3000 x 4 = 12,288,000 bytes. Two stored strips must come to more
    // than 7,340,032 bytes and less than three quarters of the whole, 9,216,000, which rules out
    // one stored strip as well as three.
    EXPECT_GT(sizes[1], 7 << 20);
    EXPECT_LT(sizes[1], drawing.sizeInBytes() * 3 / 4);
    // With nothing deflated, the record is larger than the pixels by its own fields.
    EXPECT_GT(sizes[2], drawing.sizeInBytes());
}

// A photograph dropped from a JPEG file is kept as that file, not as its pixels, and comes back
// as the same pixels; a picture changed since is kept as pixels again.
TEST(JournalRecords, PicturesOfJpegFilesAreKeptAsTheFileAndComeBackExactly) {
    for (const char* name : {"python.jpg", "pil_sample_cmyk.jpg", "testimgari.jpg"}) {
        SCOPED_TRACE(name);
        const QByteArray file =
            ReadWholeFile(TestDataDir() + QStringLiteral("/jpeg/third_party/") + name);
        const TBitmap photo = DecodeJpeg(file);
        const QByteArray record = EncodeImageRecord(photo);
        // Allows 64 bytes for what the record adds around the file. Decoded pixels would not fit
        // in that.
        EXPECT_LT(record.size(), file.size() + 64);
        ExpectSame(DecodeImageRecord(record), photo);

        TBitmap drawnOn = photo;
        // Drawing drops the file's bytes from the bitmap, because they no longer describe its
        // pixels. If they stayed, the record would bring back the photograph without the black
        // square.
        drawnOn.FillRect(QRect(0, 0, 2, 2), clBlack);
        EXPECT_TRUE(drawnOn.JpegFile().isEmpty());
        ExpectSame(DecodeImageRecord(EncodeImageRecord(drawnOn)), drawnOn);
    }
}

TEST(JournalRecords, DamagedImageRecordsAreRefused) {
    const QByteArray good =
        EncodeImageRecord(Noise(6, 5, QImage::Format_RGB32, TPixelFormat::pf32bit, 9));
    // Tries each shorter length from 0 up to one byte less than the whole, so an empty record is
    // covered too. ASSERT stops at the first length that is accepted.
    for (qsizetype size = 0; size < good.size(); ++size) {
        ASSERT_TRUE(Refused([&] { DecodeImageRecord(good.left(size)); })) << "cut at " << size;
    }
    for (qsizetype at = 0; at < good.size(); ++at) {
        QByteArray flipped = good;
        // Flips a single bit in each byte in turn, so the tag, the fields, the packed pixels and
        // the checksum are all covered.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        ASSERT_TRUE(Refused([&] { DecodeImageRecord(flipped); })) << "byte " << at;
    }
}

// Records whose checksum is right but whose fields lie: a reader of a record made on purpose.
TEST(JournalRecords, RecordsWithLyingFieldsAndARightChecksumAreRefused) {
    const QByteArray record =
        EncodeImageRecord(Noise(6, 5, QImage::Format_RGB32, TPixelFormat::pf32bit, 9));
    // The record without its checksum, copied so that each case can change a field and then append
    // a checksum that fits the changed bytes. Without that step the checksum would refuse the
    // record before its fields were looked at.
    const QByteArray body = CheckedBody(record, "x").toByteArray();
    // The tag has 13 characters and no terminator, so the fields begin at byte 13. The height
    // follows at 17, the image format at 21, the depth at 25 and the palette's size at 41; a
    // change to the record's layout has to be followed here.
    const qsizetype width = 13;  // after the tag "VistrelImage1"
    struct Case {
        const char* name;
        qsizetype at;
        std::uint32_t value;
    };
    for (const Case& c :
         {Case{"huge width", width, 0x7FFFFFFF}, Case{"zero height", width + 4, 0},
          Case{"wider than its pixels", width, 7}, Case{"no image format", width + 8, 0},
          Case{"unknown depth", width + 12, 99},
          Case{"palette of a million", width + 28, 1000000}}) {
        SCOPED_TRACE(c.name);
        QByteArray lying = body;
        QByteArray field;
        AppendU32(field, c.value);
        // Four bytes replace four, so the fields behind keep their places. A width of 7 on the
        // picture of 6 x 5, for example, promises more pixels than the record holds.
        lying.replace(c.at, 4, field);
        AppendChecksum(lying);
        EXPECT_TRUE(Refused([&] { DecodeImageRecord(lying); }));
    }
    QByteArray notAPicture("VistrelJpeg1");
    AppendU32(notAPicture, 4);
    notAPicture.append("\xFF\xD8\xFF\x00");
    AppendChecksum(notAPicture);
    EXPECT_TRUE(Refused([&] { DecodeImageRecord(notAPicture); }));
}

TEST(JournalRecords, BoardsComeBackAndRefuseNamesOutsideTheirFolder) {
    // Each field gets a value of its own, so that two fields swapped in the record would be
    // noticed. The second Clip has index 11, the last one a board of 12 allows.
    TBoardRecord board;
    board.clipCount = 12;
    board.selected = 7;
    board.undoIndex = 3;
    board.undoFlag = 1;
    board.undoImage = QStringLiteral("image-00000000000000ab-6");
    board.clips = {{0, 1, QStringLiteral("image-0000000000000001-6")},
                   {11, 0, QStringLiteral("image-00000000000000ab-6")}};
    const TBoardRecord back = DecodeBoardRecord(EncodeBoardRecord(board));
    EXPECT_EQ(back.clipCount, 12);
    EXPECT_EQ(back.selected, 7);
    EXPECT_EQ(back.undoIndex, 3);
    EXPECT_EQ(back.undoFlag, 1);
    EXPECT_EQ(back.undoImage, board.undoImage);
    // Has to stop the test on failure, as the next lines index into the list.
    ASSERT_EQ(back.clips.size(), 2u);
    EXPECT_EQ(back.clips[1].index, 11);
    EXPECT_EQ(back.clips[1].image, board.clips[1].image);

    const QByteArray good = EncodeBoardRecord(board);
    for (qsizetype size = 0; size < good.size(); ++size) {
        ASSERT_TRUE(Refused([&] { DecodeBoardRecord(good.left(size)); })) << "cut at " << size;
    }
    for (const QString& name :
         {QStringLiteral("../../.bashrc"), QStringLiteral("lock"), QStringLiteral("/etc/passwd")}) {
        // Each case changes one thing in a copy of a board known to decode, so the refusal can
        // only come from that change.
        TBoardRecord hostile = board;
        hostile.clips[0].image = name;
        EXPECT_TRUE(Refused([&] { DecodeBoardRecord(EncodeBoardRecord(hostile)); }))
            << name.toStdString();
    }
    TBoardRecord outside = board;
    // Indexes run from 0 to clipCount - 1, so 12 is the first one outside a board of 12.
    outside.clips[0].index = 12;
    EXPECT_TRUE(Refused([&] { DecodeBoardRecord(EncodeBoardRecord(outside)); }));

    // As many Clips as the program holds, and no more.
    TBoardRecord largest = board;
    largest.clipCount = kMaxClipCount;
    EXPECT_EQ(DecodeBoardRecord(EncodeBoardRecord(largest)).clipCount, kMaxClipCount);
    // The first count over the limit, and one far beyond it.
    for (const int count : {kMaxClipCount + 1, 1000002}) {
        TBoardRecord beyond = board;
        beyond.clipCount = count;
        EXPECT_TRUE(Refused([&] { DecodeBoardRecord(EncodeBoardRecord(beyond)); })) << count;
    }
}
