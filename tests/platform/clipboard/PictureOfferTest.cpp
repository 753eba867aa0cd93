#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/base/Error.h"
#include "platform/clipboard/DragOutFolder.h"
#include "platform/clipboard/PictureOffer.h"

namespace {

const QString kPng = QStringLiteral("image/png");

TBitmap Picture() {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
        }
    }
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

std::function<TBitmap()> Fetch(const TBitmap& picture) {
    return [picture] { return picture; };
}

}  // namespace

TEST(PictureOffer, OffersAWholeFileAndTheImageDataOfTheSamePixels) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Clip 4.png"));
    const TBitmap picture = Picture();
    TPictureOffer offer(Fetch(picture), path);
    EXPECT_TRUE(offer.hasUrls());
    EXPECT_TRUE(offer.hasImage());
    EXPECT_TRUE(offer.hasFormat(QStringLiteral("image/png")));

    EXPECT_EQ(offer.urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(offer.data(QStringLiteral("text/uri-list")),
              QUrl::fromLocalFile(path).toEncoded() + "\r\n");
    EXPECT_EQ(Rgb(QImage(path)), picture.Image());
    // Written beside its final name and renamed: nothing else is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("Clip 4.png")});
    EXPECT_EQ(Rgb(QImage::fromData(offer.data(QStringLiteral("image/png")), "PNG")),
              picture.Image());
    EXPECT_EQ(Rgb(qvariant_cast<QImage>(offer.imageData())), picture.Image());
    EXPECT_TRUE(offer.Refusal().isEmpty());
}

TEST(PictureOffer, AFileThatCannotBeWrittenStillLeavesTheImageData) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("no such folder/Clip 0.png"));
    TPictureOffer offer(Fetch(Picture()), path);
    EXPECT_TRUE(offer.urls().isEmpty());
    EXPECT_FALSE(offer.Refusal().isEmpty()) << "only the file was asked for, and it is not there";
    EXPECT_FALSE(offer.data(QStringLiteral("image/png")).isEmpty());
    EXPECT_TRUE(offer.Refusal().isEmpty()) << "the receiver got the image data";

    TPictureOffer noFolder(Fetch(Picture()), QString());
    EXPECT_TRUE(noFolder.urls().isEmpty());
    EXPECT_FALSE(noFolder.data(QStringLiteral("image/png")).isEmpty());
}

TEST(PictureOffer, APictureThatCannotBeReadBackOffersNothingAndSaysWhy) {
    QTemporaryDir folder;
    TPictureOffer offer(
        []() -> TBitmap {
            throw EPlatformError(QStringLiteral("The picture of Clip 3 cannot be read back"));
        },
        folder.filePath(QStringLiteral("Clip 3.png")));
    EXPECT_TRUE(offer.Refusal().isEmpty()) << "nothing was asked for yet";
    EXPECT_TRUE(offer.data(QStringLiteral("image/png")).isEmpty());
    EXPECT_TRUE(offer.urls().isEmpty());
    EXPECT_EQ(offer.Refusal(), QStringLiteral("The picture of Clip 3 cannot be read back"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(DragOutFolder, IsPrivateAndOnlyTheFoldersOfEndedProgramsAreRemoved) {
    QTemporaryDir root;
    const QString own = MakeDragOutFolder(root.path());
    ASSERT_FALSE(own.isEmpty());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(own) & others);

    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    const QString abandoned = root.filePath(QString::number(endedPid));
    const QString notAProgram = root.filePath(QStringLiteral("notes"));
    QDir().mkpath(abandoned + QStringLiteral("/inside"));
    QDir().mkpath(notAProgram);

    RemoveAbandonedDragOutFolders(root.path());
    EXPECT_TRUE(QDir(own).exists());
    EXPECT_FALSE(QDir(abandoned).exists());
    EXPECT_TRUE(QDir(notAProgram).exists());
}

// Image data goes in one piece only where the desktop can carry it; the file, of any size, goes
// all the same, and a receiver that asked for the image data alone is told why it got none.
TEST(PictureOffer, ImageDataLargerThanTheLimitIsRefusedAndTheFileStillGoes) {
    const TBitmap picture = Picture();
    const qsizetype pngBytes = TPictureOffer(Fetch(picture), QString()).data(kPng).size();
    const qsizetype pixels = qsizetype(picture.Width()) * picture.Height();
    struct Case {
        const char* name;
        qsizetype limit;
        bool png;
        bool image;
    };
    for (const Case& c : {Case{"no limit", TPictureOffer::kNoLimit, true, true},
                          Case{"the PNG fits, not every rendering", pngBytes, true, false},
                          Case{"every rendering fits", pixels * 24, true, true},
                          Case{"nothing fits", pngBytes - 1, false, false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Clip 0.png"));
        TPictureOffer onlyImageData(Fetch(picture), path, c.limit);
        EXPECT_EQ(!onlyImageData.data(kPng).isEmpty(), c.png);
        EXPECT_EQ(onlyImageData.Refusal().isEmpty(), c.png);
        EXPECT_EQ(!qvariant_cast<QImage>(onlyImageData.imageData()).isNull(), c.image);

        TPictureOffer both(Fetch(picture), path, c.limit);
        both.data(kPng);
        EXPECT_EQ(both.urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
        EXPECT_TRUE(both.Refusal().isEmpty());
    }
}
