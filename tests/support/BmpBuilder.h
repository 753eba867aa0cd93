#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <cstdint>
#include <optional>
#include <vector>

// Every field of a BMP file's headers, spelled out, so a test shows exactly what its fixture
// holds. The defaults make a valid file; left unset, sizes and offsets are computed.
struct TBmpFields {
    QByteArray magic = "BM";
    std::optional<std::uint32_t> fileSize;
    std::optional<std::uint32_t> pixelOffset;
    std::uint32_t headerSize = 40;  // 12 writes the OS/2 core header and 3-byte palette entries
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPixelsPerMetre = 2835;
    std::int32_t yPixelsPerMetre = 2835;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
    // Inside a header of 52 bytes or more, else after a 40-byte header.
    std::vector<std::uint32_t> masks;
    QList<QRgb> palette;
    QByteArray pixels;
};

QByteArray BuildBmp(const TBmpFields& fields);

// Bytes written as a C string of hex pairs, spaces ignored: "01 ff 00".
QByteArray Hex(const char* text);
