#pragma once

#include <QString>
#include <array>

#include "platform/image/Color.h"

struct ColorIdent {
    TColor value;
    const char* name;
};

// The colour identifiers, searched in this order; no two share a value.
extern const std::array<ColorIdent, 52> kColorIdents;

// An identifier of the table when the value has one, else "$" and eight upper-case hex digits.
QString ColorToString(TColor color);

// An identifier of the table (ASCII letter case ignored) or any integer by the integer rule.
// Throws EPlatformError "''text'' is not a valid integer value" for anything else.
TColor StringToColor(const QString& text);
