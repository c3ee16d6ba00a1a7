// setting_values.cpp - decimal text of stored values.
#include "setting_values.h"

#include <charconv>

namespace launcher {

// Strips one leading plus, then leaves the rest to from_chars: "+7" gives 7, while "+-7" keeps its
// plus and so fails instead of reading as -7.
std::optional<int> parse_decimal(std::string_view text) {
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const char *end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // Stopping short of the end rejects trailing characters, as in "12ab"; a number beyond the
    // range of int sets error.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

int read_integer(SettingsKey &key, std::string_view section, std::string_view name, int fallback) {
    std::optional<std::string> text = key.read(section, name);
    if (!text)
        return fallback;
    // Malformed text gives the same fallback as a missing value.
    return parse_decimal(*text).value_or(fallback);
}

bool read_flag(SettingsKey &key, std::string_view section, std::string_view name, bool fallback) {
    std::optional<std::string> text = key.read(section, name);
    if (!text)
        return fallback;
    std::optional<int> value = parse_decimal(*text);
    if (!value)
        return fallback;
    // Negative numbers count as true; "0", "+0" and "-0" are false.
    return *value != 0;
}

std::string decimal_text(int value) { return std::to_string(value); }

} // namespace launcher
