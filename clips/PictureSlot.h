#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/image/Bitmap.h"

// A picture the Clip store holds, in a Clip or in the undo slot. Once the session journal has
// its pixels on disk they may leave memory: the slot then keeps the name of the record that has
// them, their size and depth, and a reduced copy for the thumbnail.
class TPictureSlot {
  public:
    bool Empty() const { return !released_ && pixels_.Empty(); }
    bool Released() const { return released_; }
    QSize Size() const;

    // The pixels; empty while released.
    const TBitmap& Pixels() const { return pixels_; }
    TBitmap& Pixels() { return pixels_; }
    // What a thumbnail shows: the pixels, or their reduced copy while released.
    const TBitmap& Thumbnail() const { return released_ ? standIn_ : pixels_; }

    // The name of the journal record that keeps these pixels.
    QString Record() const;
    // The memory the pixels take; nothing while released.
    qint64 Bytes() const;

    void Load(const TBitmap& image);
    // Empties the slot, keeping the depth it had.
    void Clear();
    // The pixels leave memory; their record must be on disk.
    void Release();
    // The pixels read back from the record: the slot keeps naming that record.
    void Return(const TBitmap& pixels);

    // When the slot's picture was last used, on the store's clock.
    std::uint64_t lastUse = 0;

  private:
    TBitmap pixels_;
    TBitmap standIn_;
    // The record named for pixels read back from it, with the pixels' cache key, so pixels that
    // came back are never written again under a new name.
    QString record_;
    qint64 recordKey_ = 0;
    QSize size_;
    bool released_ = false;
};
