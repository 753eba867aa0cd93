#include "settings/SettingsSteps.h"

#include <QDir>
#include <QFileInfo>

#include "settings/ColorText.h"
#include "settings/FolderHelper.h"
#include "settings/IniFile.h"
#include "settings/OptionsTarget.h"

namespace {

QString Section() {
    return QString::fromLatin1(kSettingsSection);
}

bool ChecksByDefault(const SettingsEntry& entry) {
    return QLatin1StringView(entry.defaultText) == QLatin1StringView("1");
}

}  // namespace

QString SettingsFileIn(const QString& folder) {
    return IncludeTrailingPathDelimiter(folder) + QLatin1StringView(kSettingsFileName);
}

QString SettingsFilePath() {
    QString folder;
    GetDocumentsFolder(folder);
    return SettingsFileIn(folder);
}

void ReadSettings(const QString& iniDir, OptionsTarget& target) {
    // Read once for all entries: a large file would otherwise be read once per entry.
    const TIniFileBatch ini(iniDir);
    for (const SettingsEntry& entry : kSettingsEntries) {
        const QString key = QString::fromLatin1(entry.key);
        if (entry.kind == SettingKind::Flag) {
            target.SetChecked(entry.control, ini.ReadBool(Section(), key, ChecksByDefault(entry)));
        } else {
            const QString text =
                ini.ReadString(Section(), key, QString::fromLatin1(entry.defaultText));
            target.SetColor(entry.control, StringToColor(text));
        }
    }
}

void WriteSettings(const QString& iniDir, const OptionsTarget& target) {
    // A new account may have no Documents folder yet; if it cannot be made, the first write
    // reports the failure.
    QDir().mkpath(QFileInfo(iniDir).absolutePath());
    TIniFileBatch ini(iniDir);
    for (const SettingsEntry& entry : kSettingsEntries) {
        const QString key = QString::fromLatin1(entry.key);
        if (entry.kind == SettingKind::Flag) {
            ini.WriteBool(Section(), key, target.Checked(entry.control));
        } else {
            ini.WriteString(Section(), key, ColorToString(target.Color(entry.control)));
        }
    }
    ini.Save();
}
