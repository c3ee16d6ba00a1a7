// debug_token.h - the token a debugger client must show.
//
// Evaluating an expression runs code in the server, so the port is not
// enough: the token is printed on the server's console, which only the one
// who runs the server reads.
#pragma once

#include <string>

namespace mapscript::debug {

// Bytes of randomness in a fresh token: 128 bits, guessed by no one.
constexpr int token_bytes = 16;

// A fresh token: token_bytes random bytes as lower-case hex; empty when the
// system's random source failed (no debugger may listen then).
std::string fresh_token();

} // namespace mapscript::debug
