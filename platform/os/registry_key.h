// registry_key.h - one key below HKEY_CURRENT_USER, opened with full access
// and created when missing (Windows builds only; elsewhere the settings live
// in qtshell/settings_store.h).
//
// Call order: construct (opens or creates the key), read and write text
// values in its sections, destroy (closes it). A section is a subkey of the
// key; it is created by the first write into it. Values are written as
// REG_SZ. Names and texts are UTF-8 here and UTF-16 in the registry.
//
// Pitfall: a key that could not be opened (no access) still makes an
// object: every read answers nothing and every write false.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os {

class RegistryKey {
public:
    // The longest text a read accepts, in UTF-16 units; a longer value reads
    // as missing rather than as a huge allocation.
    static constexpr std::size_t longest_text = 4096;

    // Opens HKEY_CURRENT_USER\`path` ("Software\\Maker\\Product").
    explicit RegistryKey(std::string_view path);
    ~RegistryKey();
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    bool valid() const { return key_ != nullptr; }

    // The text of `name` in `section`; nothing when the section or value is
    // missing, or the value is not a string (REG_SZ or REG_EXPAND_SZ, taken
    // as stored) or is longer than longest_text.
    std::optional<std::string> read_text(std::string_view section, std::string_view name) const;

    // Stores `text` as the REG_SZ `name` in `section`; false when the section
    // cannot be opened or created or the value cannot be set.
    bool write_text(std::string_view section, std::string_view name, std::string_view text);

private:
    void *key_ = nullptr; // HKEY
};

} // namespace os
