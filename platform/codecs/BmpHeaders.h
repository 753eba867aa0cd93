#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <array>
#include <cstdint>

enum BmpCompression : std::uint32_t {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitfields = 3,
    kBiJpeg = 4,
    kBiPng = 5,
    kBiAlphaBitfields = 6,
};

inline constexpr int kBmpFileHeaderSize = 14;
inline constexpr int kBmpInfoHeaderSize = 40;

// What the headers of a BMP file say about its pixels, checked against the file's length.
struct TBmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    // Red, green and blue masks of a 16- or 32-bit image (the defaults when the file gives none).
    std::array<std::uint32_t, 3> masks{};
    QList<QRgb> palette;
    std::int64_t pixelOffset = 0;
};

// The messages a malformed and an unsupported file give.
QString InvalidBitmapMessage();
QString UnsupportedBitmapMessage();

// Reads and checks the file header, the info header (any of its versions), the bit masks and
// the palette. Throws the platform's error for anything it cannot trust.
TBmpLayout ParseBmpHeaders(const QByteArray& file);
