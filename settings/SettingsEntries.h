#pragma once

#include <array>

// The controls of the main window's panel whose state the settings file keeps.
enum class OptionControl {
    cbShowFull,
    cbConf,
    cbSaveAll,
    rb6,
    rb12,
    rb18,
    cbTrim,
    cbArrowOpt,
    cbRollOver,
    bOut,
    bBkg,
};

enum class SettingKind {
    Flag,       // "1" or "0"; any integer reads, anything else gives the default
    ColorText,  // a colour identifier or an integer; anything else is an error
};

struct SettingsEntry {
    const char* key;
    SettingKind kind;
    const char* defaultText;  // what an absent key reads as
    OptionControl control;
};

inline constexpr const char* kSettingsSection = "Options";
inline constexpr const char* kSettingsFileName = "Vistrel.ini";

// In the order they are read and written. The defaults are the states the controls start in.
inline constexpr std::array<SettingsEntry, 11> kSettingsEntries{{
    {"cbShowFull", SettingKind::Flag, "1", OptionControl::cbShowFull},
    {"cbConf", SettingKind::Flag, "1", OptionControl::cbConf},
    {"cbSaveAll", SettingKind::Flag, "1", OptionControl::cbSaveAll},
    {"rb6", SettingKind::Flag, "1", OptionControl::rb6},
    {"rb12", SettingKind::Flag, "0", OptionControl::rb12},
    {"rb18", SettingKind::Flag, "0", OptionControl::rb18},
    {"cbTrim", SettingKind::Flag, "1", OptionControl::cbTrim},
    {"cbArrowOpt", SettingKind::Flag, "1", OptionControl::cbArrowOpt},
    {"cbRollOver", SettingKind::Flag, "1", OptionControl::cbRollOver},
    {"Outline Color", SettingKind::ColorText, "clBlack", OptionControl::bOut},
    {"Background Color", SettingKind::ColorText, "clBlack", OptionControl::bBkg},
}};
