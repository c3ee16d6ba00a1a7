// registry_settings_key.h - a SettingsKey over a key of the current user's
// registry (os/registry_key.h): sections are subkeys, values REG_SZ.
#pragma once

#include "settings_key.h"

#include "os/registry_key.h"

namespace launcher {

class RegistrySettingsKey final : public SettingsKey {
public:
    // Opens `key` below HKEY_CURRENT_USER with full access, creating it when
    // missing; closed on destruction.
    explicit RegistrySettingsKey(std::string_view key) : key_(key) {}

    std::optional<std::string> read(std::string_view section, std::string_view name) override {
        return key_.read_text(section, name);
    }

    // A failed write has no handling of the launcher's own.
    void write(std::string_view section, std::string_view name, std::string_view text) override {
        key_.write_text(section, name, text);
    }

private:
    os::RegistryKey key_;
};

} // namespace launcher
