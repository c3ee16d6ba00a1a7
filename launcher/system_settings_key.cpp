// system_settings_key.cpp - the launcher's settings key over qtshell's store.
#include "system_settings_key.h"

#include "qtshell/settings_store.h"

namespace launcher {

SystemSettingsKey::SystemSettingsKey(std::string_view key) : store_(qtshell::SettingsStore::open_key(key)) {}

SystemSettingsKey::~SystemSettingsKey() = default;

std::optional<std::string> SystemSettingsKey::read(std::string_view section, std::string_view name) {
    return store_->read(section, name);
}

void SystemSettingsKey::write(std::string_view section, std::string_view name, std::string_view text) {
    // A failed write has no handling of the launcher's own.
    store_->write(section, name, text);
}

} // namespace launcher
