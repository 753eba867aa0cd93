/*
 * Checks TryStrToInt, which reads a text as a 32-bit signed integer or returns no value, without
 * raising. The table of cases covers decimal and hexadecimal forms, the limits of the range, and
 * texts that come close to a number but must be refused.
 */
#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "settings/IntegerText.h"
#include "settings/TempProfile.h"

namespace {

struct IntegerCase {
    // UTF-16 literals allow digits from outside ASCII in the table.
    const char16_t* text;
    std::optional<std::int32_t> expected;
};

// gtest calls this to describe a failing case, which would otherwise appear as raw bytes or a
// pointer.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    PrintStored(QString::fromUtf16(c.text).toUtf8(), os);
}

class IntegerRule : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerRule, ReadsOnlyWholeIntegers) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(QStringView(c.text)), c.expected);
}

// Decimal must fit the signed range, so 2147483648 is refused, while hexadecimal may fill all 32
// bits and wraps to negative: $FFFFFFFF is -1. Leading zeros do not count towards the size, so
// $00000000FF is 255 although it has ten digits, but $100000000 needs a 33rd bit. A sign goes
// before the prefix, as in -$1, and not after it, as in 0x-1.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerRule,
    testing::Values(
        // Decimal, with sign and leading blanks, at the edges of 32 bits.
        IntegerCase{u"0", 0}, IntegerCase{u"00", 0}, IntegerCase{u"2", 2}, IntegerCase{u"-1", -1},
        IntegerCase{u"+7", 7}, IntegerCase{u"  \t42", 42}, IntegerCase{u"2147483647", 2147483647},
        IntegerCase{u"-2147483648", INT32_MIN}, IntegerCase{u"000000000000012", 12},
        IntegerCase{u"2147483648", std::nullopt}, IntegerCase{u"-2147483649", std::nullopt},
        IntegerCase{u"99999999999999999999", std::nullopt},
        // Every hexadecimal prefix, either letter case, eight digits as the full bit pattern.
        IntegerCase{u"$1", 1}, IntegerCase{u"x1F", 31}, IntegerCase{u"X1f", 31},
        IntegerCase{u"0x0", 0}, IntegerCase{u"0XaB", 171}, IntegerCase{u"$FFFFFFFF", -1},
        IntegerCase{u"$FF00000F", static_cast<std::int32_t>(0xFF00000F)},
        IntegerCase{u"$00000000FF", 255}, IntegerCase{u"-$1", -1}, IntegerCase{u"+0x10", 16},
        IntegerCase{u"$100000000", std::nullopt},
        // Nothing else: empty, a bare sign or prefix, blanks or text after, words, other digits.
        IntegerCase{u"", std::nullopt}, IntegerCase{u"  ", std::nullopt},
        IntegerCase{u"-", std::nullopt}, IntegerCase{u"$", std::nullopt},
        IntegerCase{u"0x", std::nullopt}, IntegerCase{u"1 ", std::nullopt},
        IntegerCase{u"1x", std::nullopt}, IntegerCase{u"$G", std::nullopt},
        IntegerCase{u"--1", std::nullopt}, IntegerCase{u"true", std::nullopt},
        IntegerCase{u"yes", std::nullopt}, IntegerCase{u"on", std::nullopt},
        IntegerCase{u"1.0", std::nullopt}, IntegerCase{u"\u0661", std::nullopt},
        IntegerCase{u"\uFF11", std::nullopt}, IntegerCase{u"0x-1", std::nullopt}));

}  // namespace
