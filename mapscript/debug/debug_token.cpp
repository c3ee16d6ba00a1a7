// debug_token.cpp - the token a debugger client must show.
#include "debug/debug_token.h"

#include <random>

namespace mapscript::debug {

std::string fresh_token() {
    static const char digits[] = "0123456789abcdef";
    std::random_device source; // the system's random device
    std::string token;
    for (int i = 0; i < token_bytes; ++i) {
        unsigned byte = source() & 0xffu;
        token += digits[byte >> 4];
        token += digits[byte & 0xfu];
    }
    return token;
}

} // namespace mapscript::debug
