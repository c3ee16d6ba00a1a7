// token_parser.h - the host's text tokenizer, as the UI library's
// parse_token slot gives it.
#pragma once

namespace devhost {

// Size of the token buffer the caller passes (terminator included).
inline constexpr int token_buffer_size = 1024;

// Copies the next token of `data` into `token` (at most token_buffer_size - 1
// characters; the rest of a longer token is skipped) and returns the position
// after it. Tokens are separated by white space; a double-quoted run is one
// token without its quotes; "//" starts a comment to the end of the line.
// At the end of the text, or for a null `data`, returns null with an empty
// token.
char *parse_token(char *data, char *token);

} // namespace devhost
