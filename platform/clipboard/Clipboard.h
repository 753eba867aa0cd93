#pragma once

#include <memory>

#include "platform/image/Bitmap.h"

class ForeignOffer;
class XCopyOwner;

// The system clipboard as the program uses it: one image, put there by this or another program.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Whether the clipboard offers an image in any format the program can read.
    virtual bool HasBitmap() const = 0;
    // The offered image as a 32-bit bitmap, transparent parts flattened over white; the
    // platform's error when the owner cannot deliver it, it cannot be decoded, it is too large
    // to hold, or the user gave up waiting for it.
    virtual TBitmap GetBitmap() const = 0;
    // Replaces the clipboard's content with the image, for this and other programs.
    virtual void SetBitmap(const TBitmap& bitmap) = 0;
};

// The desktop's clipboard: this program's own image through Qt; another program's image read
// apart from Qt's clipboard, in the background, waiting as long as that program is working on
// it (X11 selections, or Qt's offer of the Wayland clipboard read through a pipe of its own).
// On X11 this program's own image is served apart from Qt as well, to readers of any pace.
class QtClipboard : public Clipboard {
  public:
    QtClipboard();
    ~QtClipboard() override;
    bool HasBitmap() const override;
    TBitmap GetBitmap() const override;
    void SetBitmap(const TBitmap& bitmap) override;

  private:
    bool ReadsForeignOffer() const;

    std::unique_ptr<ForeignOffer> foreign_;
    std::unique_ptr<XCopyOwner> copyOwner_;
};
