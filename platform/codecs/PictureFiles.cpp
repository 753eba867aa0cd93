#include "platform/codecs/PictureFiles.h"

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/PictureHeaders.h"

namespace {

// Room for what a file may hold besides its picture (metadata, colour profiles, previews); a
// file up to this size is read whole before its header is looked at.
constexpr qint64 kAllowance = qint64(16) << 20;

// The decoders speak of bytes; the user needs to know which of several files was at fault.
template <typename Step>
auto NamingTheFile(const QString& path, Step step) {
    try {
        return step();
    } catch (const EPlatformError& error) {
        throw EPlatformError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(path, error.Message()));
    }
}

// The header comes first: a file far larger than its picture could need (a huge file named
// .jpg, a picture with gigabytes behind it) is refused before the rest is read into memory.
template <typename Largest, typename Decode>
TBitmap DecodeFile(const QString& path, Largest largest, Decode decode) {
    const std::unique_ptr<QFile> file = OpenRegularFile(path);
    const qint64 size = file->size();
    if (size > kAllowance) {
        const QByteArray head = ReadFileBytes(*file, kAllowance);
        NamingTheFile(path, [&] {
            if (size > largest(head) + kAllowance) {
                throw EPlatformError(
                    QStringLiteral("The file is far larger than its picture could need"));
            }
        });
        file->seek(0);
    }
    const QByteArray bytes = ReadFileBytes(*file, size);
    return NamingTheFile(path, [&] { return decode(bytes); });
}

}  // namespace

TBitmap ReadJpegFile(const QString& path) {
    return DecodeFile(path, LargestJpegFile,
                      [](const QByteArray& bytes) { return DecodeJpeg(bytes); });
}

TBitmap ReadBmpFile(const QString& path) {
    return DecodeFile(path, LargestBmpFile, [](const QByteArray& bytes) { return ReadBmp(bytes); });
}
