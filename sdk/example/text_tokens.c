/*
 * text_tokens.c - white-space separated tokens with quotes and comments.
 */
#include "text_tokens.h"

#include "hudkit.h"

static int is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

/* Past white space and comments; null at the end of the text. */
static char *skip_blanks(char *data) {
    for (;;) {
        while (*data && is_space(*data))
            ++data;
        if (data[0] == '/' && data[1] == '/') {
            while (*data && *data != '\n')
                ++data;
            continue;
        }
        return *data ? data : 0;
    }
}

/* Keeps at most the buffer's room; the rest of a long token is read past. */
static void keep(char *token, int *length, char c) {
    if (*length < HUDKIT_TOKEN_SIZE - 1)
        token[(*length)++] = c;
}

char *next_text_token(char *data, char *token) {
    int length = 0;
    token[0] = '\0';
    if (!data || !(data = skip_blanks(data)))
        return 0;
    if (*data == '"') {
        ++data;
        while (*data && *data != '"')
            keep(token, &length, *data++);
        if (*data == '"')
            ++data;
    } else {
        while (*data && !is_space(*data))
            keep(token, &length, *data++);
    }
    token[length] = '\0';
    return data;
}
