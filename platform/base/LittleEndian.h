/*
 * Reads and appends integers byte by byte, lowest first, so neither the host's byte order nor the
 * pointer's alignment matters.
 */
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>

// Little-endian fields of a byte buffer. Callers check the bounds first; these only read.
inline std::uint16_t ReadU16(const char* at) {
    // Unsigned, because a signed char of 0x80 or more would be sign-extended and spoil the higher
    // bits.
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t ReadU32(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::int32_t ReadI32(const char* at) {
    return static_cast<std::int32_t>(ReadU32(at));
}

// Only the low 16 bits are written: 0x12345 appends 45 23.
inline void AppendU16(QByteArray& out, std::uint32_t value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8 & 0xFF));
}

inline void AppendU32(QByteArray& out, std::uint32_t value) {
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}
