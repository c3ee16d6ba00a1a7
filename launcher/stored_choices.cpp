// stored_choices.cpp - reading and writing the stored choices.
#include "stored_choices.h"

#include "setting_values.h"

namespace launcher {

namespace {
// The text a true flag is written as.
constexpr std::string_view flag_set_text = "1";
} // namespace

// Maps the numbered choice boxes to decimal text in one settings section and back. Loading and
// storing both build their names with setting_name, so box 4 is read from and written to
// "Setting4".
std::string setting_name(int box_number) { return "Setting" + decimal_text(box_number); }

bool ReadNotFirstRun(LauncherPlatform &platform) {
    std::unique_ptr<SettingsKey> key = platform.open_settings_key(SettingsKeyPath);
    return read_flag(*key, SettingsSection, NotFirstRunName, false);
}

void LoadChoices(LauncherPlatform &platform, Choices &choices) {
    std::unique_ptr<SettingsKey> key = platform.open_settings_key(SettingsKeyPath);
    for (int number = 1; number <= box_count; ++number) {
        int stored = read_integer(*key, SettingsSection, setting_name(number), unset_setting);
        // The default of -1 fails this test, and so does a stored "-1", so the box keeps what the
        // caller put there.
        if (stored >= 0)
            choices.box(number) = stored;
    }
}

void StoreChoices(LauncherPlatform &platform, const Choices &choices, StoreScope storeAll) {
    std::unique_ptr<SettingsKey> key = platform.open_settings_key(SettingsKeyPath);
    key->write(SettingsSection, NotFirstRunName, flag_set_text);
    // The flag is already written here, so both scopes mark the run; RunFlagOnly leaves earlier
    // "SettingN" texts alone.
    if (storeAll != StoreScope::AllChoices)
        return;
    for (int number = 1; number <= box_count; ++number)
        key->write(SettingsSection, setting_name(number), decimal_text(choices.box(number)));
}

} // namespace launcher
