#include "platform/PictureFiles.h"

#include "platform/BmpReader.h"
#include "platform/Error.h"
#include "platform/FileIO.h"
#include "platform/JpegCodec.h"

namespace {

// The decoders speak of bytes; the user needs to know which of several files was at fault.
template <typename Decode>
TBitmap DecodeFile(const QString& path, Decode decode) {
    const QByteArray bytes = ReadWholeFile(path);
    try {
        return decode(bytes);
    } catch (const EPlatformError& error) {
        throw EPlatformError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(path, error.Message()));
    }
}

}  // namespace

TBitmap ReadJpegFile(const QString& path) {
    return DecodeFile(path, [](const QByteArray& bytes) { return DecodeJpeg(bytes); });
}

TBitmap ReadBmpFile(const QString& path) {
    return DecodeFile(path, [](const QByteArray& bytes) { return ReadBmp(bytes); });
}
