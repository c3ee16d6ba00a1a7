// name_field.h - copying names into the fixed, zero-terminated name fields of
// timers, delayed firings, game flags and their saved elements.
//
// The field sizes are part of the saved layout and of how names compare
// (a flag name is its first 63 characters), so longer names are cut, never
// allowed to run over. A null source is taken as "".
#pragma once

#include <cstddef>
#include <cstring>

// Copies at most `size - 1` characters of `source` and terminates the field.
// Reads no more than `source_limit` bytes of the source, so a source that is
// itself a fixed field without a terminator is never read past its end.
inline void copy_name(char *field, size_t size, const char *source, size_t source_limit = static_cast<size_t>(-1)) {
    if (!source)
        source = "";
    size_t limit = size - 1 < source_limit ? size - 1 : source_limit;
    size_t length = strnlen(source, limit);
    std::memcpy(field, source, length);
    field[length] = '\0';
}

template <size_t N>
void copy_name(char (&field)[N], const char *source, size_t source_limit = static_cast<size_t>(-1)) {
    copy_name(field, N, source, source_limit);
}
