#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

// The chunks of a PNG file that decide its pixels, found under the one damage policy both PNG
// decoders follow. Every chunk must lie within the file and carry a type of four letters. A
// critical chunk that is unknown or fails its CRC makes the file damaged: the pixels cannot be
// trusted. An ancillary chunk that fails its CRC is dropped, as libpng does. Only IHDR, PLTE,
// tRNS, IDAT and IEND are kept: text, colour profiles and every other side chunk are skipped
// without being inflated, so a few bytes of compressed text cannot cost gigabytes and minutes.
struct TPngChunks {
    QByteArrayView header;             // the data of IHDR, 13 bytes
    std::vector<QByteArrayView> kept;  // each kept chunk whole (length, type, data, CRC), in order
};

// The views point into `file`, which must outlive them. Throws the platform's error for a file
// that is not a PNG file or is damaged by the policy above.
TPngChunks ReadPngChunks(const QByteArray& file);

// The data of the IDAT chunks, joined: the compressed pixels.
QByteArray JoinedPixelData(const TPngChunks& png);

// A PNG file of the kept chunks alone.
QByteArray KeptChunksFile(const TPngChunks& png);

[[noreturn]] void ThrowDamagedPng(const QString& what);
