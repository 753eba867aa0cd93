#pragma once

#include <QString>

#include "platform/image/Bitmap.h"

// Where a Clip's picture can be had on any thread: its pixels, or the journal record that keeps
// them once they left memory.
struct TPictureSource {
    // The pixels, read back from the record when they left memory. Raises the platform error,
    // naming the Clip, when the record cannot be read.
    TBitmap Get() const;

    TBitmap pixels;
    // The record's path; empty while the pixels are in memory.
    QString record;
    int clip = 0;
};
