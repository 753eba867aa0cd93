// Outside bytes against the settings-file readers: the profile format, the integer rule and the
// colour text. Besides surviving any input, each checks the promise its callers rely on.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "platform/base/Error.h"
#include "settings/ColorText.h"
#include "settings/IntegerText.h"
#include "settings/ProfileText.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A written key reads back, and writing it again changes nothing.
void CheckProfile(const QByteArray& file) {
    const QString section = QStringLiteral("Options");
    const QString key = QStringLiteral("cbTrim");
    FindProfileValue(file, section, QStringLiteral("Outline Color"));
    const QByteArray updated = SetProfileValue(file, section, key, QStringLiteral("1"));
    Require(FindProfileValue(updated, section, key) == QStringLiteral("1"));
    Require(SetProfileValue(updated, section, key, QStringLiteral("1")) == updated);
}

// Every integer read has a decimal and a hexadecimal text that read as the same value.
void CheckInteger(const QString& text) {
    const auto value = TryStrToInt(text);
    if (!value) {
        return;
    }
    Require(TryStrToInt(QString::number(*value)) == value);
    Require(TryStrToInt(QStringLiteral("$%1").arg(static_cast<quint32>(*value), 8, 16,
                                                  QChar(u'0'))) == value);
}

// Every colour read is written as a text that reads back as the same colour.
void CheckColor(const QString& text) {
    try {
        const TColor color = StringToColor(text);
        Require(StringToColor(ColorToString(color)) == color);
    } catch (const EPlatformError&) {
        Require(!TryStrToInt(text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckProfile(bytes);
    const QString text = QString::fromUtf8(bytes.left(64));
    CheckInteger(text);
    CheckColor(text);
    return 0;
}
