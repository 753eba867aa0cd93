#pragma once

#include "platform/Bitmap.h"

// The system clipboard as the program uses it: one image, put there by this or another program.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Whether the clipboard offers an image in any format the program can read.
    virtual bool HasBitmap() const = 0;
    // The offered image as a 32-bit bitmap; the platform's error when the owner cannot deliver
    // it, it cannot be decoded, or it is too large to hold.
    virtual TBitmap GetBitmap() const = 0;
    // Replaces the clipboard's content with the image, for this and other programs.
    virtual void SetBitmap(const TBitmap& bitmap) = 0;
};

// The desktop's clipboard through Qt (X11 selections or the Wayland data device).
class QtClipboard : public Clipboard {
  public:
    bool HasBitmap() const override;
    TBitmap GetBitmap() const override;
    void SetBitmap(const TBitmap& bitmap) override;
};
