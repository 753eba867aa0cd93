/*
 * Turns a TBmpFields into the bytes of a BMP file: InfoHeader lays out the info header, then
 * BuildBmp adds masks, palette and pixels and puts the 14-byte file header in front. The file
 * header is made last because its size and offset depend on the body.
 */
#include "BmpBuilder.h"

#include "platform/base/LittleEndian.h"

namespace {

QByteArray InfoHeader(const TBmpFields& f) {
    QByteArray header;
    AppendU32(header, f.headerSize);
    if (f.headerSize == 12) {
        AppendU16(header, static_cast<std::uint16_t>(f.width));
        AppendU16(header, static_cast<std::uint16_t>(f.height));
        AppendU16(header, f.planes);
        AppendU16(header, f.bitCount);
        return header;
    }
    AppendU32(header, static_cast<std::uint32_t>(f.width));
    AppendU32(header, static_cast<std::uint32_t>(f.height));
    AppendU16(header, f.planes);
    AppendU16(header, f.bitCount);
    AppendU32(header, f.compression);
    AppendU32(header, f.sizeImage);
    AppendU32(header, static_cast<std::uint32_t>(f.xPixelsPerMetre));
    AppendU32(header, static_cast<std::uint32_t>(f.yPixelsPerMetre));
    AppendU32(header, f.colorsUsed);
    AppendU32(header, f.colorsImportant);
    if (f.headerSize >= 52) {
        for (const std::uint32_t mask : f.masks) {
            AppendU32(header, mask);
        }
    }
    // Pads with zeros or cuts to the stated size: at 108 with four masks, 40 + 16 = 56 bytes are
    // written and 52 zeros follow.
    header.resize(f.headerSize, '\0');
    return header;
}

}  // namespace

QByteArray BuildBmp(const TBmpFields& f) {
    QByteArray body = InfoHeader(f);
    if (f.headerSize < 52) {
        for (const std::uint32_t mask : f.masks) {
            AppendU32(body, mask);
        }
    }
    for (const QRgb color : f.palette) {
        body.append(static_cast<char>(qBlue(color)));
        body.append(static_cast<char>(qGreen(color)));
        body.append(static_cast<char>(qRed(color)));
        if (f.headerSize != 12) {
            body.append('\0');
        }
    }
    // Magic, size, a zero and the offset take 2 + 4 + 4 + 4 bytes; with a 40-byte header and two
    // palette entries, pixels start at 14 + 48 = 62.
    const std::uint32_t offset = 14 + static_cast<std::uint32_t>(body.size());
    QByteArray file = f.magic;
    AppendU32(file, f.fileSize.value_or(offset + static_cast<std::uint32_t>(f.pixels.size())));
    AppendU32(file, 0);
    AppendU32(file, f.pixelOffset.value_or(offset));
    return file + body + f.pixels;
}

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
