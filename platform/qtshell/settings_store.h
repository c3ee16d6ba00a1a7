// settings_store.h - the current user's settings store, standing in for the
// registry below HKEY_CURRENT_USER.
//
// A store is opened on a key written the registry way
// ("Software\\Maker\\Product"). Values live in sections (the key's subkeys)
// and hold text. On Windows the key is that registry key. Elsewhere it is an
// INI file in the user's configuration folder: <config>/Maker/Product.ini,
// where <config> is $XDG_CONFIG_HOME or ~/.config; a leading "Software"
// part is dropped, since the configuration folder already is the user's
// software branch. Tests move the store by setting XDG_CONFIG_HOME or by
// opening a file of their own.
//
// Call order: open (the key, or its file and folders, is created when
// missing), then read and write in any order, then destroy: writes reach the
// disk at the latest when the store is destroyed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;

namespace qtshell {

class SettingsStore {
public:
    // The INI file that holds `key` on this system (empty on Windows, where
    // the registry holds it).
    static std::string file_for_key(std::string_view key);

    // Opens the current user's store for `key`, creating it when missing.
    static std::unique_ptr<SettingsStore> open_key(std::string_view key);

    // Opens the INI file `file`, creating it (and its folders) when missing.
    explicit SettingsStore(const std::string &file);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The text of `name` in `section`; nothing when the value is missing.
    std::optional<std::string> read(std::string_view section, std::string_view name) const;

    // Sets `name` in `section` to `text`; false when the store cannot be
    // written.
    bool write(std::string_view section, std::string_view name, std::string_view text);

private:
    explicit SettingsStore(std::unique_ptr<QSettings> settings);

    std::unique_ptr<QSettings> settings_;
};

} // namespace qtshell
