// secrets_text.h - the found-secrets line, formatted from a text of the
// string package with two numbers.
//
// The text comes from a data file, so it is never handed to printf as a
// format. Only integer conversions (d, i, u, x, X, o with flags, width and
// precision, no length modifier) take the numbers, the first one `first`,
// the second one `second`; "%%" gives "%"; every other '%' sequence, and any
// conversion after the second, is copied as it stands.
#pragma once

#include <cstddef>

namespace hudkit {

// The longest line, in characters; longer results are cut.
constexpr size_t secrets_text_max = 511;

// Writes the line into `out` (at least secrets_text_max + 1 bytes).
void format_secrets(const char *format, int first, int second, char (&out)[secrets_text_max + 1]);

} // namespace hudkit
