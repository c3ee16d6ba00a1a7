// registry_key.cpp - the current user's registry over the wide calls.
#include "os/registry_key.h"

#include "os/wide_text.h"

#include <windows.h>

#include <vector>

namespace os {

namespace {
HKEY as_hkey(void *key) { return static_cast<HKEY>(key); }

// Owns one open subkey.
class SubKey {
public:
    SubKey() = default;
    ~SubKey() {
        if (key_)
            RegCloseKey(key_);
    }
    SubKey(const SubKey &) = delete;
    SubKey &operator=(const SubKey &) = delete;

    HKEY *out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

bool is_text(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// The data of a string value need not end in a terminator, nor hold a whole
// number of UTF-16 units: take what is there up to the first terminator.
std::wstring text_of(const std::vector<wchar_t> &data, DWORD bytes) {
    std::size_t units = bytes / sizeof(wchar_t);
    std::wstring text(data.data(), units);
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    return text;
}
} // namespace

RegistryKey::RegistryKey(std::string_view path) {
    HKEY key = nullptr;
    const std::wstring wide = widen(path);
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) == ERROR_SUCCESS)
        key_ = key;
}

RegistryKey::~RegistryKey() {
    if (key_)
        RegCloseKey(as_hkey(key_));
}

std::optional<std::string> RegistryKey::read_text(std::string_view section, std::string_view name) const {
    if (!key_)
        return std::nullopt;
    SubKey sub;
    if (RegOpenKeyExW(as_hkey(key_), widen(section).c_str(), 0, KEY_QUERY_VALUE, sub.out()) != ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring value_name = widen(name);
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(sub.get(), value_name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        !is_text(type) || bytes > longest_text * sizeof(wchar_t))
        return std::nullopt;
    // One unit more than asked for, so an odd byte count still fits.
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(sub.get(), value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(data.data()),
                         &got) != ERROR_SUCCESS ||
        !is_text(type))
        return std::nullopt;
    return narrow(text_of(data, got));
}

bool RegistryKey::write_text(std::string_view section, std::string_view name, std::string_view text) {
    if (!key_)
        return false;
    SubKey sub;
    if (RegCreateKeyExW(as_hkey(key_), widen(section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, sub.out(), nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring wide = widen(text);
    // The stored size counts the terminator.
    const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(sub.get(), widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(wide.c_str()),
                          bytes) == ERROR_SUCCESS;
}

} // namespace os
