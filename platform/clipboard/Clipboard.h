#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/image/Bitmap.h"

class ForeignOffer;
class XCopyOwner;
struct TClipboardTransfers;

// An image the clipboard offers, as its owner said when asked: what a paste reads.
struct TImageOffer {
    // Another program's offer, and the type a paste reads of it; else the image Qt's clipboard
    // holds.
    bool foreign = false;
    QString type;
};

// The system clipboard as the program uses it: one image, put there by this or another program.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Asks the clipboard's owner what it offers: an image in a format the program can read, or
    // nothing. One paste asks once, for asking may take a connection to the owner.
    virtual std::optional<TImageOffer> ImageOffer() const = 0;
    // The offered image as a 32-bit bitmap, transparent parts flattened over white; nothing
    // when the user gave up waiting for it; the platform's error when the owner cannot deliver
    // it, it cannot be decoded or it is too large to hold.
    virtual std::optional<TBitmap> GetBitmap(const TImageOffer& offer) const = 0;
    // Replaces the clipboard's content with the image, for this and other programs.
    virtual void SetBitmap(const TBitmap& bitmap) = 0;
};

// The desktop's clipboard: this program's own image through Qt's clipboard; another program's
// image read apart from Qt's clipboard, in the background, waiting as long as that program is
// working on it (X11 selections, or the Wayland clipboard's offer read through a pipe of the
// program's own). This program's own image is served apart from Qt as well, to readers of any
// pace: on X11 by a connection of its own, on Wayland behind Qt's data source.
class QtClipboard : public Clipboard {
  public:
    // The transfers of the platform the program runs on.
    QtClipboard();
    // Reads other programs' offers through `foreign` (null: through Qt's clipboard alone), and
    // serves this program's copy through Qt alone.
    explicit QtClipboard(std::unique_ptr<ForeignOffer> foreign);
    explicit QtClipboard(TClipboardTransfers transfers);
    ~QtClipboard() override;
    std::optional<TImageOffer> ImageOffer() const override;
    std::optional<TBitmap> GetBitmap(const TImageOffer& offer) const override;
    void SetBitmap(const TBitmap& bitmap) override;

  private:
    bool ReadsForeignOffer() const;

    std::unique_ptr<ForeignOffer> foreign_;
    std::unique_ptr<XCopyOwner> copyOwner_;
    bool streamsWaylandCopy_;
};
