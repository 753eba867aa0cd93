#pragma once

#include <QByteArray>
#include <functional>

#include "clips/RecordChecks.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageLimits.h"

// A Clip's image as the session journal keeps it: lossless, with the depth, palette, bit masks
// and source bytes it came with, deflated, or as the JPEG file it was decoded from; its length
// and checksum checked on reading.
QByteArray EncodeImageRecord(const TBitmap& image);
// Whether the record being written is late: asked before each strip with the share of the
// picture's rows already written, it makes the rest of the record stored, not deflated, as fast
// as copying it.
using TLate = std::function<bool(double done)>;

// The same record handed to `write` in pieces: the journal writes a large picture's record
// without holding it whole beside the picture.
void WriteImageRecord(const TBitmap& image, const TByteSink& write, const TLate& late = nullptr);
// The image of a record; raises the platform error when the record is damaged or truncated.
// `beforeStrip` runs before each strip of pixels is read: a reader that is to give up early
// throws from it.
TBitmap DecodeImageRecord(const QByteArray& record, qint64 maxPixels = kMaxImagePixels,
                          const std::function<void()>& beforeStrip = nullptr);
