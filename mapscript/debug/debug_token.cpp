// debug_token.cpp - the token a debugger client must show.
#include "debug/debug_token.h"

#include "os/random_bytes.h"

namespace mapscript::debug {

std::string fresh_token() {
    static const char digits[] = "0123456789abcdef";
    unsigned char bytes[token_bytes];
    if (!os::random_bytes(bytes, sizeof bytes))
        return {};
    std::string token;
    for (unsigned char byte : bytes) {
        token += digits[byte >> 4];
        token += digits[byte & 0xfu];
    }
    return token;
}

} // namespace mapscript::debug
