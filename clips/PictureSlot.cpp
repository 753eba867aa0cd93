#include "clips/PictureSlot.h"

#include "clips/SessionWriter.h"
#include "platform/image/BitmapDraw.h"

namespace {
// The longest side of a released picture's thumbnail copy: several times a thumbnail's edge, so
// it still draws sharply on a high-density screen, and a hundred of them take under 100 MB.
constexpr int kStandInSide = 512;
}  // namespace

QSize TPictureSlot::Size() const {
    return released_ ? size_ : QSize(pixels_.Width(), pixels_.Height());
}

QString TPictureSlot::Record() const {
    if (released_ || (!record_.isEmpty() && recordKey_ == pixels_.Image().cacheKey())) {
        return record_;
    }
    return ImageRecordName(pixels_);
}

qint64 TPictureSlot::Bytes() const {
    return pixels_.Empty() ? 0
                           : pixels_.Image().sizeInBytes() + pixels_.SourceBytes().size() +
                                 pixels_.JpegFile().size();
}

void TPictureSlot::Load(const TBitmap& image) {
    pixels_.Assign(image);
    standIn_ = TBitmap();
    record_.clear();
    released_ = false;
}

void TPictureSlot::Clear() {
    pixels_.Clear();
    standIn_ = TBitmap();
    record_.clear();
    released_ = false;
}

void TPictureSlot::Release() {
    record_ = Record();
    size_ = Size();
    standIn_ = ReducedBitmap(pixels_, kStandInSide);
    pixels_.Clear();
    released_ = true;
}

void TPictureSlot::Return(const TBitmap& pixels) {
    pixels_.Assign(pixels);
    recordKey_ = pixels.Image().cacheKey();
    standIn_ = TBitmap();
    released_ = false;
}
