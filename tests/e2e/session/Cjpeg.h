#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The file cjpeg makes of `pixels` with the program's JPEG settings, run on this machine (its
// bytes depend on the machine's SIMD code); `folder` takes the PPM it reads. Empty on failure.
QByteArray CjpegOf(const QImage& pixels, const QString& folder);
