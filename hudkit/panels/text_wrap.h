// text_wrap.h - line breaking with syllable hyphenation for Windows-1251
// texts, the layout behind CHudkit_TextPanel.
//
// A text is broken between words so that each line fits a width in pixels;
// a word that does not fit the rest of its line may be split once, with "-"
// and a line feed, after the last syllable boundary whose first part fits.
// The boundaries come from a vowel/consonant heuristic for Russian and Latin
// letters (isBreakAfter).
//
// Widths come from a table of 256 per-byte pixel widths in the panel's font
// (the width of one-character texts; byte 0 is the empty text). Nothing here
// knows the toolkit, so the fuzz target and the tests drive it directly.
//
// Buffers: a wrapped text can be about twice as long as its source (a text of
// blanks on a panel narrower than a blank gets a line feed before every
// blank), so wrapText needs wrapped_capacity(length) bytes; tryHyphenate
// grows its word by two bytes. Words have no length limit.
#pragma once

#include <cstddef>

namespace hudkit {

// Pixel width of every byte value in one font.
using CharWidths = int[256];

// A, E, I, O, U, Y in either case and the Windows-1251 letters
// А Е И О У Ы Э Ю Я а е и о у ы э ю я. Ё and ё count as consonants.
bool isVowel(unsigned char c);

// Й Ъ Ь й ъ ь: a word may always be split after them.
bool isBreakLetter(unsigned char c);

// Control characters, blanks and ASCII punctuation end a word; the double
// quote and every byte from 128 up belong to words.
bool isDelimiter(unsigned char c);

// May the word be split after position i? `n` is the word's length plus one
// (its terminator counted); positions from n - 1 on read as 0, never as the
// bytes that follow the word.
bool isBreakAfter(const unsigned char *word, int n, int i);

// Splits the word (n = its length plus one) once, after the last break point
// whose first part is narrower than or as wide as `available`, as
// "first-\nrest". The word must have room for n + 2 bytes. Words of one or
// two letters are never split. On success `rest` is the width of the part on
// the next line.
bool tryHyphenate(unsigned char *word, int n, const CharWidths &widths, int available, int *rest);

// Bytes wrapText needs for a text of `length` bytes: the longest result and
// its terminator.
size_t wrapped_capacity(size_t length);

// Inserts line feeds (and hyphens) into the `length` bytes at `text` so that
// each line is narrower than `width`. `text` must hold
// wrapped_capacity(length) bytes; the result is zero-terminated.
void wrapText(char *text, int length, int width, const CharWidths &widths);

} // namespace hudkit
