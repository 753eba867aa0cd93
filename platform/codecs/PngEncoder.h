#pragma once

#include <QByteArray>
#include <QImage>

// A PNG file of the image, 8 bits a channel, RGB or, when the image has an alpha channel, RGBA,
// the rows unfiltered and deflated at `level` (libdeflate's, 0 to 12; 0 stores them): made to
// be handed to another program at once, where the time to write and read it counts, not its
// size.
QByteArray EncodePng(const QImage& image, int level);
