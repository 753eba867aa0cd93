/*
 * Splits a PNG file into chunks, checks them and rebuilds what the decoders need. ReadPngChunks
 * walks the file once and records views into its bytes; JoinedPixelData and KeptChunksFile later
 * copy from those views, so the file's bytes must still be alive when they run. A failed check
 * either drops the chunk or ends in ThrowDamagedPng.
 */
#include "platform/codecs/PngChunks.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/base/Error.h"

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kFrameSize = 12;  // length, type and CRC around a chunk's data
constexpr qsizetype kHeaderSize = 13;

// Read as unsigned because a plain char may be signed, and a byte such as 0x89 would widen to a
// negative number.
quint32 BigEndian32(const char* bytes) {
    const auto* u = reinterpret_cast<const unsigned char*>(bytes);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | u[3];
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The case of the first letter decides: IDAT is critical, tRNS is not, so a tRNS with a bad CRC is
// dropped, not fatal.
bool IsCritical(QByteArrayView type) {
    return type[0] >= 'A' && type[0] <= 'Z';
}

bool IsKept(QByteArrayView type) {
    constexpr std::array<const char*, 5> kKept{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
    for (const char* name : kKept) {
        if (type == QByteArrayView(name)) {
            return true;
        }
    }
    return false;
}

bool CrcMatches(QByteArrayView typeAndData, const char* crc) {
    const auto computed = static_cast<quint32>(
        libdeflate_crc32(0, typeAndData.data(), static_cast<size_t>(typeAndData.size())));
    return computed == BigEndian32(crc);
}

}  // namespace

void ThrowDamagedPng(const QString& what) {
    throw EPlatformError(QStringLiteral("Damaged PNG data (%1)").arg(what));
}

TPngChunks ReadPngChunks(const QByteArray& file) {
    if (!file.startsWith(QByteArrayView(kSignature, kSignatureSize))) {
        ThrowDamagedPng(QStringLiteral("not a PNG file"));
    }
    TPngChunks png;
    const char* bytes = file.constData();
    for (qsizetype at = kSignatureSize;;) {
        if (file.size() - at < kFrameSize) {
            ThrowDamagedPng(QStringLiteral("truncated"));
        }
        const qint64 length = BigEndian32(bytes + at);
        // At least 12 bytes are left here, so the right side is not negative, and no sum with a
        // huge length can overflow.
        if (length > file.size() - at - kFrameSize) {
            ThrowDamagedPng(QStringLiteral("truncated"));
        }
        const QByteArrayView type(bytes + at + 4, 4);
        const QString name = QString::fromLatin1(type);
        if (!std::all_of(type.begin(), type.end(), IsLetter)) {
            ThrowDamagedPng(QStringLiteral("bad chunk type"));
        }
        const bool first = at == kSignatureSize;
        // Fails both ways: for a first chunk that is not IHDR and for a second IHDR further on.
        if (first != (type == QByteArrayView("IHDR"))) {
            ThrowDamagedPng(QStringLiteral("IHDR not first"));
        }
        const QByteArrayView whole(bytes + at, kFrameSize + length);
        // Moved on before the checks, so each `continue` below lands on the next chunk. The CRC is
        // then the four bytes before `at`: IHDR starts at 8 and takes 25 bytes, so its CRC is at
        // 29.
        at += whole.size();
        if (!CrcMatches(whole.sliced(4, 4 + length), bytes + at - 4)) {
            if (IsCritical(type)) {
                ThrowDamagedPng(QStringLiteral("CRC error in %1").arg(name));
            }
            continue;
        }
        if (!IsKept(type)) {
            if (IsCritical(type)) {
                ThrowDamagedPng(QStringLiteral("unknown critical chunk %1").arg(name));
            }
            continue;
        }
        if (first) {
            if (length != kHeaderSize) {
                ThrowDamagedPng(QStringLiteral("bad IHDR"));
            }
            png.header = whole.sliced(8, kHeaderSize);
        }
        png.kept.push_back(whole);
        // The only way out without an error: a file with no IEND ends as truncated, and bytes
        // after IEND are not looked at.
        if (type == QByteArrayView("IEND")) {
            return png;
        }
    }
}

QByteArray JoinedPixelData(const TPngChunks& png) {
    qsizetype size = 0;
    for (const QByteArrayView chunk : png.kept) {
        if (chunk.sliced(4, 4) == QByteArrayView("IDAT")) {
            size += chunk.size() - kFrameSize;
        }
    }
    QByteArray data;
    data.reserve(size);
    for (const QByteArrayView chunk : png.kept) {
        if (chunk.sliced(4, 4) == QByteArrayView("IDAT")) {
            data.append(chunk.sliced(8, chunk.size() - kFrameSize));
        }
    }
    return data;
}

QByteArray KeptChunksFile(const TPngChunks& png) {
    // Chunks are copied with their own CRCs, so none is computed again.
    qsizetype size = kSignatureSize;
    for (const QByteArrayView chunk : png.kept) {
        size += chunk.size();
    }
    QByteArray file;
    file.reserve(size);
    file.append(kSignature, kSignatureSize);
    for (const QByteArrayView chunk : png.kept) {
        file.append(chunk);
    }
    return file;
}
