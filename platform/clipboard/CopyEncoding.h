#pragma once

#include <QByteArray>
#include <QImage>

enum class TCopyFormat { Png, Bmp };

// The types a copy is offered as, in the order of preference, and the format of their bytes.
// Qt programs ask for their own type, which Qt serves as PNG.
struct TCopyType {
    const char* name;
    TCopyFormat format;
};
inline constexpr TCopyType kCopyTypes[] = {{"image/png", TCopyFormat::Png},
                                           {"application/x-qt-image", TCopyFormat::Png},
                                           {"image/bmp", TCopyFormat::Bmp}};

// The image's bytes in the format, made for a handover to another program at once.
QByteArray EncodeForCopy(const QImage& image, TCopyFormat format);
