// settings_key.h - one open key of the user's settings store (the registry's
// place), as the launcher sees it.
//
// A key is opened (and created when missing) by LauncherPlatform::
// open_settings_key and closed when the object is destroyed. Values are text;
// what the text means is the reader's business (setting_values.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

class SettingsKey {
public:
    virtual ~SettingsKey() = default;

    // The text of `name` in `section`, or nothing when the value is missing.
    virtual std::optional<std::string> read(std::string_view section, std::string_view name) = 0;

    // Stores `text` as `name` in `section`. Failure has no handling of the
    // launcher's own, so nothing is reported.
    virtual void write(std::string_view section, std::string_view name, std::string_view text) = 0;
};

} // namespace launcher
