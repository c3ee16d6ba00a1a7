// stored_choices.h - the launcher's choices in the user's settings store.
//
// Key "Software\\Brassmoor\\Nightwell", section "Settings": "NotFirstRun"
// ("1" once a Continue reached the engine start) and "Setting1" to
// "Setting11" (the item index of box 1 to 11), all as decimal text. The key
// is opened, and created when missing, on every read and write, and closed
// again before the call returns.
#pragma once

#include "choices.h"
#include "launcher_platform.h"

#include <string>
#include <string_view>

namespace launcher {

inline constexpr std::string_view SettingsKeyPath = "Software\\Brassmoor\\Nightwell";
inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view NotFirstRunName = "NotFirstRun";
// What a missing or unreadable "SettingN" reads as: "leave the box alone".
inline constexpr int unset_setting = -1;

// How much StoreChoices writes.
enum class StoreScope { RunFlagOnly, AllChoices };

// "Setting1" ... "Setting11".
std::string setting_name(int box_number);

// "NotFirstRun", false when missing or unreadable.
bool ReadNotFirstRun(LauncherPlatform &platform);

// Sets each box whose stored index reads as 0 or more; leaves the others.
void LoadChoices(LauncherPlatform &platform, Choices &choices);

// Writes "NotFirstRun" = "1", then, for AllChoices, "Setting1" to
// "Setting11" in that order.
void StoreChoices(LauncherPlatform &platform, const Choices &choices, StoreScope storeAll);

} // namespace launcher
