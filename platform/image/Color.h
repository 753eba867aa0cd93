#pragma once

#include <QColor>
#include <cstdint>

// A colour as the program stores it: $00BBGGRR for a plain colour, $FF0000nn for the system
// colour with index nn.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014);

constexpr bool IsSystemColor(TColor color) {
    return (static_cast<std::uint32_t>(color) >> 24) == 0xFF;
}

constexpr TColor RGBToColor(int red, int green, int blue) {
    return static_cast<TColor>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

// The colour a TColor shows on this desktop; system colours come from the application palette.
QColor ToQColor(TColor color);
// The plain TColor of a colour picked on screen.
TColor FromQColor(const QColor& color);
