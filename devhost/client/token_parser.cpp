// token_parser.cpp - white-space and quote tokenizer.
#include "token_parser.h"

namespace devhost {

namespace {

bool is_space(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

// Skips white space and comments; null at the end of the text.
char *skip_to_token(char *p) {
    for (;;) {
        while (is_space(*p))
            ++p;
        if (*p == '\0')
            return nullptr;
        if (p[0] != '/' || p[1] != '/')
            return p;
        while (*p != '\0' && *p != '\n')
            ++p;
    }
}

} // namespace

char *parse_token(char *data, char *token) {
    if (!token)
        return nullptr;
    token[0] = '\0';
    char *p = data ? skip_to_token(data) : nullptr;
    if (!p)
        return nullptr;
    const bool quoted = *p == '"';
    if (quoted)
        ++p;
    int n = 0;
    while (*p != '\0' && (quoted ? *p != '"' : !is_space(*p))) {
        if (n < token_buffer_size - 1)
            token[n++] = *p;
        ++p;
    }
    token[n] = '\0';
    if (quoted && *p == '"')
        ++p;
    return p;
}

} // namespace devhost
