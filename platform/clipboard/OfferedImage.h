#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

// The type a paste reads of those another program offers, by the format it is cheapest to
// trust: PNG first (every desktop program offers it), then JPEG, which the program also reads
// itself, then any other readable image type in the owner's order; nothing when none is readable.
std::optional<QString> PreferredImageType(const QStringList& types);

// The picture in the bytes another program offered as `mimeType`, as a 32-bit image flattened
// over white. The declared size is checked before any pixels are allocated; the platform's
// error when the size is refused or the bytes cannot be decoded.
QImage DecodeOfferedImage(const QByteArray& bytes, const QString& mimeType);
