// setting_values.h - how the launcher reads numbers and flags from the
// settings store's text values.
//
// Values are stored as decimal text. A value that is missing, or whose text
// is not a decimal integer (optional sign, digits only, within 32 bits, no
// blanks), reads as the caller's default; a flag is true when its text is a
// non-zero integer.
#pragma once

#include "settings_key.h"

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// The value of `text` when it is a decimal integer, else nothing.
std::optional<int> parse_decimal(std::string_view text);

int read_integer(SettingsKey &key, std::string_view section, std::string_view name, int fallback);
bool read_flag(SettingsKey &key, std::string_view section, std::string_view name, bool fallback);

// Decimal text of `value`, as it is written.
std::string decimal_text(int value);

} // namespace launcher
