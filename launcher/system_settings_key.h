// system_settings_key.h - a SettingsKey over the user's real settings store
// (the registry on Windows, an INI file elsewhere; see
// qtshell/settings_store.h for where it lives).
#pragma once

#include "settings_key.h"

#include <memory>

namespace qtshell {
class SettingsStore;
}

namespace launcher {

class SystemSettingsKey final : public SettingsKey {
public:
    // Opens `key`, creating it when missing; closed on destruction.
    explicit SystemSettingsKey(std::string_view key);
    ~SystemSettingsKey() override;

    std::optional<std::string> read(std::string_view section, std::string_view name) override;
    void write(std::string_view section, std::string_view name, std::string_view text) override;

private:
    std::unique_ptr<qtshell::SettingsStore> store_;
};

} // namespace launcher
