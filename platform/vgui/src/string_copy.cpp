// string_copy.cpp - bounded, always-terminated copy.
#include "vgui/string_copy.h"

#include <cstring>

// Copies at most size - 1 bytes, so "hello" with size 4 becomes "hel". A null source gives an
// empty string.
void vgui_strcpy(char *destination, int size, const char *source) {
    if (!destination || size <= 0)
        return;
    size_t n = source ? strnlen(source, static_cast<size_t>(size) - 1) : 0;
    std::memcpy(destination, source ? source : "", n);
    destination[n] = '\0';
}
