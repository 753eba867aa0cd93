/*
 * Checks what a TPictureOffer hands to a receiver: a PNG file by URL, image data, or a reason for
 * refusing. The picture comes from a function given to the offer, so tests can make it fail or
 * hold it back. Refusal() depends on what has been asked for so far, which makes the order of
 * requests part of each test. The folders for dragged-out files are tested here too, and the last
 * test reads an offer's answers through pipes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <future>

#include "platform/base/Error.h"
#include "platform/base/FileDescriptor.h"
#include "platform/clipboard/DragOutFolder.h"
#include "platform/clipboard/PictureOffer.h"

namespace {

const QString kPng = QStringLiteral("image/png");

// No channel passes 234, so none wraps, and since PNG is lossless the pixels can be compared
// exactly later.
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

// QImage's comparison also looks at the format, and a reader may choose another one, so both sides
// are brought to RGB32.
QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Captures a copy, so the function stays valid when the picture passed in was a temporary.
std::function<TBitmap()> Fetch(const TBitmap& picture) {
    return [picture] { return picture; };
}

// What comes down a pipe to its end.
QByteArray ReadToEnd(int fd) {
    // read returns 0 only when every write end of the pipe is closed; until then this blocks. An
    // error ends the loop as well, and what came before it is returned.
    QByteArray read;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        read.append(buffer, got);
    }
    return read;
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
    // Each line of a text/uri-list ends in CR LF, a single one included.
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
    // The folder in the middle of the path is never created, so writing the file must fail.
    const QString path = folder.filePath(QStringLiteral("no such folder/Clip 0.png"));
    TPictureOffer offer(Fetch(Picture()), path);
    // The order matters: asking for the file first leaves a refusal, and the image data delivered
    // afterwards clears it.
    EXPECT_TRUE(offer.urls().isEmpty());
    EXPECT_FALSE(offer.Refusal().isEmpty()) << "only the file was asked for, and it is not there";
    EXPECT_FALSE(offer.data(QStringLiteral("image/png")).isEmpty());
    EXPECT_TRUE(offer.Refusal().isEmpty()) << "the receiver got the image data";

    // With an empty path there is no file to offer, but the image data is still served.
    TPictureOffer noFolder(Fetch(Picture()), QString());
    EXPECT_TRUE(noFolder.urls().isEmpty());
    EXPECT_FALSE(noFolder.data(QStringLiteral("image/png")).isEmpty());
}

TEST(PictureOffer, APictureThatCannotBeReadBackOffersNothingAndSaysWhy) {
    QTemporaryDir folder;
    TPictureOffer offer(
        []() -> TBitmap {
            // The exception must not leave data() or urls(); both come back empty and its message
            // becomes the refusal.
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
    // Any one of these bits in the folder's permissions makes the masked value nonzero and fails
    // the check.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(own) & others);

    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted(10000));
    // Qt reports the process id only while it regards the process as running, so it is read before
    // the wait. After the wait the process has ended and its number can stand for a program that
    // is gone.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    const QString abandoned = root.filePath(QString::number(endedPid));
    const QString notAProgram = root.filePath(QStringLiteral("notes"));
    // The inner folder makes sure that an abandoned folder is removed even when it is not empty.
    QDir().mkpath(abandoned + QStringLiteral("/inside"));
    QDir().mkpath(notAProgram);

    // The test's own folder belongs to a running process and stays, and so does the one whose name
    // is not a process id.
    RemoveAbandonedDragOutFolders(root.path());
    EXPECT_TRUE(QDir(own).exists());
    EXPECT_FALSE(QDir(abandoned).exists());
    EXPECT_TRUE(QDir(notAProgram).exists());
}

// Image data goes in one piece only where the desktop can carry it; the file, of any size, goes
// all the same, and a receiver that asked for the image data alone is told why it got none.
TEST(PictureOffer, ImageDataLargerThanTheLimitIsRefusedAndTheFileStillGoes) {
    const TBitmap picture = Picture();
    // Measures the real PNG, so the cases can sit exactly on the limit: pngBytes is still accepted
    // and pngBytes - 1 is not.
    const qsizetype pngBytes = TPictureOffer(Fetch(picture), QString()).data(kPng).size();
    const qsizetype pixels = qsizetype(picture.Width()) * picture.Height();
    struct Case {
        const char* name;
        qsizetype limit;
        bool png;
        bool image;
    };
    // For 40 x 30 pixels the third limit is 1200 * 24 = 28800 bytes, enough for both the PNG and
    // the image. The second separates the two: the PNG passes while the image is refused.
    for (const Case& c : {Case{"no limit", TPictureOffer::kNoLimit, true, true},
                          Case{"the PNG fits, not every rendering", pngBytes, true, false},
                          Case{"every rendering fits", pixels * 24, true, true},
                          Case{"nothing fits", pngBytes - 1, false, false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Clip 0.png"));
        // Asked only for image data, so the refusal has to match the PNG's outcome; it is read
        // before the image is requested.
        TPictureOffer onlyImageData(Fetch(picture), path, c.limit);
        EXPECT_EQ(!onlyImageData.data(kPng).isEmpty(), c.png);
        EXPECT_EQ(onlyImageData.Refusal().isEmpty(), c.png);
        EXPECT_EQ(!qvariant_cast<QImage>(onlyImageData.imageData()).isNull(), c.image);

        // A fresh offer, because refusals carry over between requests: here the file delivered
        // last leaves none, even when the PNG was too large.
        TPictureOffer both(Fetch(picture), path, c.limit);
        both.data(kPng);
        EXPECT_EQ(both.urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
        EXPECT_TRUE(both.Refusal().isEmpty());
    }
}

// A Wayland receiver asks on the window's thread, and is answered from the offer's own once the
// picture is made: the request returns at once, whatever the picture takes.
TEST(PictureOffer, AWaylandReceiverIsServedOnceThePictureIsMadeWithoutWaitingForIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Clip 2.png"));
    const TBitmap picture = Picture();
    std::promise<void> release;
    // The picture cannot be made until release is set. The future is shared because std::function
    // needs a copyable callable, which a plain std::future would not give.
    TPictureOffer offer(
        [&picture, released = release.get_future().share()] {
            released.wait();
            return picture;
        },
        path);
    const TServeType& serve = *offer.Serving();
    EXPECT_FALSE(serve(QStringLiteral("application/x-qt-image"), -1)) << "left to Qt";

    std::vector<std::unique_ptr<TFileDescriptor>> readers;
    // The write ends are plain numbers that this test never closes, so ReadToEnd sees the end of
    // the data only once the serving side has closed them.
    std::vector<int> writers;
    for (int i = 0; i < 2; ++i) {
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        readers.push_back(std::make_unique<TFileDescriptor>(ends[0]));
        writers.push_back(ends[1]);
    }
    // Asks from another thread, so that a request which does wait for the picture can be noticed
    // here instead of blocking the test.
    auto asking = std::async(std::launch::async, [&] {
        return serve(kPng, writers[0]) && serve(QStringLiteral("text/uri-list"), writers[1]);
    });
    const bool answered = asking.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Released before the assertion: a failed ASSERT returns at once, and the destructor of a
    // future from std::async waits for its thread, which would hang if the request were still
    // waiting for the picture.
    release.set_value();
    ASSERT_TRUE(answered) << "the request waited for the picture";
    EXPECT_TRUE(asking.get());
    EXPECT_EQ(Rgb(QImage::fromData(ReadToEnd(readers[0]->Get()), "PNG")), picture.Image());
    EXPECT_EQ(ReadToEnd(readers[1]->Get()), QUrl::fromLocalFile(path).toEncoded() + "\r\n");
    EXPECT_EQ(Rgb(QImage(path)), picture.Image());
    EXPECT_TRUE(offer.Refusal().isEmpty());
}
