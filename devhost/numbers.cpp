// numbers.cpp - strict number parsing.
#include "numbers.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace devhost {

namespace {

// Most floats one text holds: a vector.
constexpr int max_floats = 3;

// Gets the place where strtoll or strtof stopped, so "12 " passes and "12x" does not.
bool only_blanks(const char *p) {
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return *p == '\0';
}

} // namespace

bool parse_int32(std::string_view text, int32_t &out) {
    std::string copy(text); // strtoll needs the terminating zero
    const char *p = copy.c_str();
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so a value left by an earlier call
    // would look like a range error.
    errno = 0;
    long long n = std::strtoll(p, &end, 10);
    // With a 64-bit long long, 3000000000 raises no ERANGE; the comparison with INT32_MAX refuses
    // it.
    if (end == p || errno == ERANGE || n < INT32_MIN || n > INT32_MAX || !only_blanks(end))
        return false;
    out = static_cast<int32_t>(n);
    return true;
}

NumberText parse_floats(std::string_view text, float *out, int count) {
    std::string copy(text);
    const char *p = copy.c_str();
    // Numbers gather here first, so "1 2 x" leaves out untouched.
    float values[max_floats];
    if (count < 1 || count > max_floats)
        return NumberText::malformed;
    bool finite = true;
    for (int i = 0; i < count; ++i) {
        char *end = nullptr;
        values[i] = std::strtof(p, &end);
        if (end == p)
            return NumberText::malformed;
        // Only noted, not returned at once: "nan x" must still come out as malformed.
        finite = finite && std::isfinite(values[i]);
        p = end;
    }
    if (!only_blanks(p))
        return NumberText::malformed;
    if (!finite)
        return NumberText::not_finite;
    for (int i = 0; i < count; ++i)
        out[i] = values[i];
    return NumberText::ok;
}

} // namespace devhost
