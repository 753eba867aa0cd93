#include "settings/IntegerText.h"

#include <array>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

int AsciiDigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9') {
        value = u - u'0';
    } else if (u >= u'a' && u <= u'f') {
        value = u - u'a' + 10;
    } else if (u >= u'A' && u <= u'F') {
        value = u - u'A' + 10;
    }
    return value < base ? value : -1;
}

// Strips the hexadecimal prefix, if any, and says whether there was one.
bool TakeHexPrefix(QStringView& text) {
    constexpr std::array<std::u16string_view, 5> kPrefixes{u"0x", u"0X", u"$", u"x", u"X"};
    for (const auto prefix : kPrefixes) {
        if (text.startsWith(QStringView(prefix))) {
            text = text.mid(static_cast<qsizetype>(prefix.size()));
            return true;
        }
    }
    return false;
}

// The magnitude of the digits as a 64-bit value; the caller checks the range. Leading zeros are
// not significant, so any number of them is allowed.
std::optional<std::uint64_t> Magnitude(QStringView digits, int base, int maxSignificant) {
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    int significant = 0;
    for (const QChar c : digits) {
        const int digit = AsciiDigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        if (value != 0 || digit != 0) {
            if (++significant > maxSignificant) {
                return std::nullopt;
            }
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(QStringView text) {
    while (!text.isEmpty() && IsBlank(text.front())) {
        text = text.mid(1);
    }
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (TakeHexPrefix(text)) {
        // Eight hexadecimal digits give the full bit pattern, so $FFFFFFFF is -1.
        const auto magnitude = Magnitude(text, 16, 8);
        if (!magnitude) {
            return std::nullopt;
        }
        auto bits = static_cast<std::uint32_t>(*magnitude);
        if (negative) {
            bits = 0U - bits;
        }
        return static_cast<std::int32_t>(bits);
    }
    // A 32-bit value needs at most ten digits; the range check settles the rest.
    const auto magnitude = Magnitude(text, 10, 10);
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    if (!magnitude || *magnitude > limit) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}
