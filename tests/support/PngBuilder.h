#pragma once

#include <QByteArray>

// PNG files built byte by byte, so a test can make any chunk, damaged or not.

QByteArray BigEndian(quint32 value);
// A chunk with its length and its CRC.
QByteArray Chunk(const QByteArray& type, const QByteArray& data);
// An IHDR's data: the size, then the bit depth and colour type as hex ("0802": 8-bit RGB),
// no interlacing.
QByteArray PngHeader(quint32 width, quint32 height, const char* depthAndColourHex);
// A whole file of that header whose filtered rows are `rawBytes` zeros, with `side` placed
// before the pixels.
QByteArray PngOfZeros(const QByteArray& header, qsizetype rawBytes, const QByteArray& side = {});
