/*
 * Gives a picture's pixels straight from memory when no record path is set, and otherwise reads
 * and decodes the whole record file, rewording a platform error to name the Clip.
 */
#include "clips/PictureSource.h"

#include "clips/ImageRecord.h"
#include "platform/base/Error.h"
#include "platform/base/FileIO.h"

TBitmap TPictureSource::Get() const {
    if (record.isEmpty()) {
        return pixels;
    }
    try {
        return DecodeImageRecord(ReadWholeFile(record));
    } catch (const EPlatformError& error) {
        throw EPlatformError(
            QStringLiteral("The picture of Clip %1 cannot be read back from the session folder, "
                           "where it was kept to save memory. %2.")
                .arg(clip)
                .arg(error.Message()));
    }
}
