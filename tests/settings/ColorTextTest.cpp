/*
 * Checks the conversion between TColor values and their stored text in both directions. Values in
 * the kColorIdents table are written as names and other values as hexadecimal, while reading takes
 * names as well as integers and raises EPlatformError for the rest.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/base/Error.h"
#include "settings/ColorText.h"

namespace {

// A value listed twice would shrink the set, and one of its two names could then not survive a
// round trip. The fixed positions catch an entry that was moved or inserted.
TEST(ColorText, TableHasDistinctValuesInItsOrder) {
    std::set<TColor> values;
    for (const ColorIdent& ident : kColorIdents) {
        values.insert(ident.value);
    }
    EXPECT_EQ(values.size(), kColorIdents.size());
    EXPECT_STREQ(kColorIdents.front().name, "clBlack");
    EXPECT_STREQ(kColorIdents[19].name, "clMedGray");
    EXPECT_STREQ(kColorIdents[20].name, "clActiveBorder");
    EXPECT_STREQ(kColorIdents.back().name, "clWindowText");
}

TEST(ColorText, EveryIdentifierRoundTrips) {
    for (const ColorIdent& ident : kColorIdents) {
        EXPECT_EQ(ColorToString(ident.value), QLatin1StringView(ident.name));
        EXPECT_EQ(StringToColor(QString::fromLatin1(ident.name)), ident.value) << ident.name;
    }
}

TEST(ColorText, WritesIdentifiersOrEightUpperCaseHexDigits) {
    EXPECT_EQ(ColorToString(0), "clBlack");
    EXPECT_EQ(ColorToString(RGBToColor(255, 0, 0)), "clRed");
    // Red sits in the lowest byte and blue in the third: 64, 128, 255 are 40, 80, FF in
    // hexadecimal and appear in reverse order.
    EXPECT_EQ(ColorToString(RGBToColor(64, 128, 255)), "$00FF8040");
    EXPECT_EQ(ColorToString(1), "$00000001");
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    // The high byte alone does not make a named colour; a value outside the table is written as
    // digits.
    EXPECT_EQ(ColorToString(static_cast<TColor>(0xFF0000FF)), "$FF0000FF");
    EXPECT_EQ(ColorToString(0x20000000), "clDefault");
    EXPECT_EQ(ColorToString(0x1FFFFFFF), "clNone");
}

TEST(ColorText, ReadsIdentifiersInAnyAsciiCaseAndAnyInteger) {
    EXPECT_EQ(StringToColor("clred"), 0x0000FF);
    EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
    EXPECT_EQ(StringToColor("255"), 0x0000FF);
    // A named colour may also be stored as its number, here the bit pattern of clBtnFace, which is
    // negative as a signed integer.
    EXPECT_EQ(StringToColor("$FF00000F"), clBtnFace);
    EXPECT_EQ(StringToColor("-1"), -1);
    EXPECT_EQ(StringToColor("0x7FFFFFFF"), 0x7FFFFFFF);
}

TEST(ColorText, RejectsOtherTextsWithTheStoredTextInTheMessage) {
    // The Kelvin sign folds to 'k' in Unicode but is no ASCII letter.
    for (const QString& text : {QString("blue"), QString(), QString(" clRed"), QString("clRed "),
                                QString("clBlac\u212A"), QString("%1 %s")}) {
        try {
            StringToColor(text);
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const EPlatformError& error) {
            // The text must come through untouched, even when it holds placeholders such as %1
            // that a formatting step could replace.
            EXPECT_EQ(error.Message(), "''" + text + "'' is not a valid integer value");
        }
    }
}

}  // namespace
