#pragma once

#include <QMimeData>
#include <functional>
#include <limits>
#include <memory>

#include "platform/clipboard/WaylandSources.h"
#include "platform/image/Bitmap.h"

struct TPictureWork;

// A picture offered to another program by a drag: as a PNG file (text/uri-list) and as image
// data (image/png, and Qt's image, which the desktop offers in its other image types). The
// picture is fetched and encoded on a thread of its own from the moment the offer is made; a
// program that asks before that is done waits for it. The file appears under its final name
// only once it is whole. Image data larger than `imageDataLimit` bytes is refused; the file
// carries a picture of any size. Without `withImage` the offer holds the PNG alone, not Qt's
// image, so the desktop renders the picture in no other type. A Wayland receiver served apart
// from Qt waits for the picture off the window's thread.
class TPictureOffer : public QMimeData {
  public:
    static constexpr qsizetype kNoLimit = std::numeric_limits<qsizetype>::max();

    // `fetch` runs on the offer's thread: it must touch nothing the caller changes meanwhile.
    // An empty `filePath` offers no file (its folder could not be made).
    TPictureOffer(std::function<TBitmap()> fetch, QString filePath,
                  qsizetype imageDataLimit = kNoLimit, bool withImage = true);
    ~TPictureOffer() override;

    QStringList formats() const override;
    // Serves the file and the PNG to a Wayland receiver apart from Qt, once the picture is
    // made; held by the offer.
    const std::shared_ptr<const TServeType>& Serving() const { return serve_; }
    // Waits until the picture is encoded and its file written, or failed.
    void WaitUntilReady() const;
    // Why the receiver got nothing of what it asked for: the picture could not be had, the file
    // could not be written, or the image data was too large to hand over. Empty when nothing
    // was asked for or something was delivered.
    QString Refusal() const;

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

  private:
    // What a receiver asking for `mimeType` gets, once the picture is made; invalid for nothing.
    QVariant Deliver(const QString& mimeType) const;

    std::shared_ptr<TPictureWork> work_;
    std::shared_ptr<const TServeType> serve_;
    bool withImage_;
};
