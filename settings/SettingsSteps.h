#pragma once

#include <QString>

class OptionsTarget;

// The settings file in the given folder; in "/" when there is no folder.
QString SettingsFileIn(const QString& folder);
// The settings file in the user's Documents folder; looked up once per run.
QString SettingsFilePath();

// Applies every entry of the file, read once, to the target, in table order. An unreadable colour
// text throws EPlatformError at its step, leaving that colour and the entries after it unapplied.
void ReadSettings(const QString& iniDir, OptionsTarget& target);

// Writes every entry from the target, in table order, creating the folder when missing: the file
// is read once and rewritten once. A refused write throws EPlatformError and leaves the file as
// it was.
void WriteSettings(const QString& iniDir, const OptionsTarget& target);
