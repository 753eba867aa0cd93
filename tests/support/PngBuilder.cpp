/*
 * Builds PNG data from the inside out: big-endian numbers go into chunks, and chunks into a file.
 */
#include "support/PngBuilder.h"

namespace {

quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The mask is all ones when the low bit is set and 0 otherwise, so the polynomial is
            // applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

}  // namespace

QByteArray BigEndian(quint32 value) {
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
    // The length counts the data alone, but the CRC covers the type too.
    return BigEndian(quint32(data.size())) + type + data + BigEndian(Crc32(type + data));
}

QByteArray PngHeader(quint32 width, quint32 height, const char* depthAndColourHex) {
    // "0802" becomes the five bytes 08 02 00 00 00, which with the eight of the size make 13.
    return BigEndian(width) + BigEndian(height) +
           QByteArray::fromHex(QByteArray(depthAndColourHex) + "000000");
}

QByteArray PngOfZeros(const QByteArray& header, qsizetype rawBytes, const QByteArray& side) {
    // qCompress puts the uncompressed size before the zlib stream.
    return QByteArray::fromHex("89504E470D0A1A0A") + Chunk("IHDR", header) + side +
           Chunk("IDAT", qCompress(QByteArray(rawBytes, '\0')).mid(4)) + Chunk("IEND", {});
}
