// numbers.h - strict reading of numbers from text the dev host is given:
// console words, command-line options and level files.
//
// The whole text must be the number (blanks around it are allowed); a number
// out of range or a float that is not finite (nan, inf, 1e400) is refused,
// never wrapped, clamped or passed on.
#pragma once

#include <cstdint>
#include <string_view>

namespace devhost {

// A whole number in the 32-bit range.
bool parse_int32(std::string_view text, int32_t &out);

enum class NumberText { ok, malformed, not_finite };

// Exactly `count` (1 to 3) floats separated by blanks. `out` is written only on ok.
NumberText parse_floats(std::string_view text, float *out, int count);

} // namespace devhost
