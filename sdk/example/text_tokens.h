/*
 * text_tokens.h - the host's text tokenizer, which hudkit's parse_token
 * slot needs to read its theme file.
 */
#ifndef EXAMPLE_TEXT_TOKENS_H
#define EXAMPLE_TEXT_TOKENS_H

/* Copies the next token of data into token (a buffer of HUDKIT_TOKEN_SIZE
 * bytes; the rest of a longer token is skipped) and returns the position
 * after it. Tokens are separated by white space; a double-quoted run is one
 * token without its quotes; "//" starts a comment to the end of the line.
 * At the end of the text, or for a null data, returns null with an empty
 * token. */
char *next_text_token(char *data, char *token);

#endif /* EXAMPLE_TEXT_TOKENS_H */
