#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

// The integer rule of the settings file and of colour texts: optional leading blanks, an optional
// sign, then decimal digits within 32 bits or a hexadecimal number after "$", "x", "X", "0x" or
// "0X" of at most eight significant digits, and nothing after. Nothing else is an integer.
std::optional<std::int32_t> TryStrToInt(QStringView text);
