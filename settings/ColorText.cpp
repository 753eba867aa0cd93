/*
 * Converts colours to text and back through one table of names, with integers covering whatever
 * the table lacks. Writing looks for the value and falls back to hexadecimal; reading looks for
 * the name and falls back to TryStrToInt, which understands that hexadecimal form, so written text
 * reads back as the same colour. Text that is neither ends in an EPlatformError.
 */
#include "settings/ColorText.h"

#include <optional>

#include "platform/base/Error.h"
#include "settings/IntegerText.h"

namespace {

// Puts the index under a high byte of FF, which no plain colour in the table has: index 5 gives
// 0xFF000005.
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000U | index);
}

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

// Only ASCII letters fold: a look-alike such as the Kelvin sign must not pass for a 'k'.
bool EqualsIgnoringAsciiCase(const QString& text, const char* name) {
    // One Latin-1 byte is one character, so equal sizes let a single index walk both texts and
    // also rule out a mere prefix.
    const QLatin1StringView latin(name);
    if (text.size() != latin.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (AsciiLower(text[i].unicode()) !=
            AsciiLower(static_cast<char16_t>(latin[i].unicode()))) {
            return false;
        }
    }
    return true;
}

std::optional<TColor> IdentToColor(const QString& text) {
    for (const ColorIdent& ident : kColorIdents) {
        if (EqualsIgnoringAsciiCase(text, ident.name)) {
            return ident.value;
        }
    }
    return std::nullopt;
}

}  // namespace

// Plain colours hold red in the low byte, so clRed is 0x0000FF and clBlue is 0xFF0000.
const std::array<ColorIdent, 52> kColorIdents{{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {SystemColor(10), "clActiveBorder"},
    {SystemColor(2), "clActiveCaption"},
    {SystemColor(12), "clAppWorkSpace"},
    {SystemColor(1), "clBackground"},
    {SystemColor(15), "clBtnFace"},
    {SystemColor(20), "clBtnHighlight"},
    {SystemColor(16), "clBtnShadow"},
    {SystemColor(18), "clBtnText"},
    {SystemColor(9), "clCaptionText"},
    {0x20000000, "clDefault"},
    {SystemColor(27), "clGradientActiveCaption"},
    {SystemColor(28), "clGradientInactiveCaption"},
    {SystemColor(17), "clGrayText"},
    {SystemColor(13), "clHighlight"},
    {SystemColor(14), "clHighlightText"},
    {SystemColor(26), "clHotLight"},
    {SystemColor(11), "clInactiveBorder"},
    {SystemColor(3), "clInactiveCaption"},
    {SystemColor(19), "clInactiveCaptionText"},
    {SystemColor(24), "clInfoBk"},
    {SystemColor(23), "clInfoText"},
    {SystemColor(4), "clMenu"},
    {SystemColor(30), "clMenuBar"},
    {SystemColor(29), "clMenuHighlight"},
    {SystemColor(7), "clMenuText"},
    {0x1FFFFFFF, "clNone"},
    {SystemColor(0), "clScrollBar"},
    {SystemColor(21), "cl3DDkShadow"},
    {SystemColor(22), "cl3DLight"},
    {SystemColor(5), "clWindow"},
    {SystemColor(6), "clWindowFrame"},
    {SystemColor(8), "clWindowText"},
}};

QString ColorToString(TColor color) {
    for (const ColorIdent& ident : kColorIdents) {
        if (ident.value == color) {
            return QString::fromLatin1(ident.name);
        }
    }
    // The unsigned cast and the zero padding give eight digits: 0x123456 becomes $00123456.
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QChar(u'0')).toUpper();
}

TColor StringToColor(const QString& text) {
    if (const auto value = IdentToColor(text)) {
        return *value;
    }
    // TryStrToInt skips leading blanks but the name search does not, so " 255" is read as clRed's
    // value while " clRed" throws.
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    throw EPlatformError(QStringLiteral("''%1'' is not a valid integer value").arg(text));
}
