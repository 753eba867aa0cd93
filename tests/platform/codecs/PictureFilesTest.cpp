#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/PictureFiles.h"

namespace {

QString ReadMessage(const QString& path) {
    try {
        if (path.endsWith(QLatin1String(".jpg"))) {
            ReadJpegFile(path);
        } else {
            ReadBmpFile(path);
        }
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return QString();
}

TBitmap Picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf24bit);
    return bitmap;
}

// A listening socket's file at `path`, while the object lives.
class SocketFile {
  public:
    explicit SocketFile(const QString& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && name.size() < qsizetype(sizeof address.sun_path) &&
                 bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketFile() { close(fd_); }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    bool Bound() const { return bound_; }

  private:
    int fd_;
    bool bound_ = false;
};

class PictureFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // A file holding the picture's bytes, then zeros up to `size` (no disk space is used).
    QString Padded(const char* name, const QByteArray& bytes, qint64 size) {
        const QString path = Path(name);
        WriteWholeFile(path, bytes);
        EXPECT_TRUE(QFile(path).resize(size));
        return path;
    }

    QTemporaryDir dir;
};

}  // namespace

// Opening a FIFO with no writer would wait for good: such a test hangs rather than fails.
TEST_F(PictureFiles, OnlyRegularFilesAreReadAndNothingWaitsForAnother) {
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero.jpg")));
    const SocketFile socket(Path("socket.bmp"));
    ASSERT_TRUE(socket.Bound());
    for (const char* name : {"pipe.jpg", "folder.bmp", "zero.jpg"}) {
        EXPECT_EQ(
            ReadMessage(Path(name)),
            QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(Path(name)));
    }
    // A socket cannot even be opened; the message is the one any unopenable file gets.
    EXPECT_TRUE(
        ReadMessage(Path("socket.bmp"))
            .startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(Path("socket.bmp"))));
}

TEST_F(PictureFiles, AFileFarLargerThanItsHeadersPictureIsRefusedBeforeItIsRead) {
    const qint64 beyondAllowance = (qint64(16) << 20) + 4096;
    const QString bmp = Padded("small.bmp", WriteBmp(Picture(2, 2)), beyondAllowance);
    const QString jpeg = Padded("small.jpg", EncodeJpeg(Picture(8, 8)), beyondAllowance);
    for (const QString& path : {bmp, jpeg}) {
        EXPECT_EQ(ReadMessage(path),
                  QStringLiteral("Cannot read file \"%1\". The file is far larger "
                                 "than its picture could need")
                      .arg(path));
    }
    // A header that cannot be read decides as well, before the rest is read.
    const QString junk = Padded("junk.jpg", "GIF89a", beyondAllowance);
    EXPECT_EQ(ReadMessage(junk),
              QStringLiteral("Cannot read file \"%1\". No JPEG picture header found").arg(junk));
}

TEST_F(PictureFiles, ALargeFileItsPictureNeedsIsReadWhole) {
    // 2400 x 2400 at 24 bits is 17 MB, beyond what is read before the header is looked at.
    const QString path = Path("large.bmp");
    WriteWholeFile(path, WriteBmp(Picture(2400, 2400)));
    ASSERT_GT(QFile(path).size(), qint64(16) << 20);
    EXPECT_EQ(ReadBmpFile(path).Width(), 2400);
}
