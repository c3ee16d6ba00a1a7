// text_wrap.cpp - word wrap and syllable hyphenation over a width table.
#include "panels/text_wrap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace hudkit {

namespace {

constexpr unsigned char line_feed = 10;
// A split adds the hyphen and the line feed.
constexpr int split_growth = 2;
// Words shorter than three letters are never split (n counts the terminator).
constexpr int min_split_n = 4;

// Widths add up in 64 bits: a long word of wide glyphs may pass INT_MAX.
using Width = long long;

int clamp_int(Width v) { return static_cast<int>(std::clamp<Width>(v, INT_MIN, INT_MAX)); }

// word[k] for a word of length L = n - 1; the terminator and anything past
// it read as 0, so the rules never look at bytes after the word.
unsigned char letter(const unsigned char *word, int n, int k) { return (k >= 0 && k < n - 1) ? word[k] : 0; }

// Byte classes, looked up once per byte of a text instead of tested.
enum : unsigned char { vowel = 1, break_letter = 2, delimiter = 4 };

constexpr unsigned char vowel_bytes[] = {'A', 'E', 'I', 'O', 'U', 'Y', 'a', 'e', 'i', 'o', 'u', 'y',
                                         192, 197, 200, 206, 211, 219, 221, 222, 223,
                                         224, 229, 232, 238, 243, 251, 253, 254, 255};
constexpr unsigned char break_letter_bytes[] = {201, 218, 220, 233, 250, 252};
// ASCII punctuation, as the C locale's ispunct classifies it, but for the
// double quote, which belongs to words.
constexpr char punctuation[] = "!#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

constexpr std::array<unsigned char, 256> make_byte_classes() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c <= 32; ++c)
        classes[c] |= delimiter; // control characters and the blank
    classes[127] |= delimiter;
    for (const char *p = punctuation; *p; ++p)
        classes[static_cast<unsigned char>(*p)] |= delimiter;
    for (unsigned char c : vowel_bytes)
        classes[c] |= vowel;
    for (unsigned char c : break_letter_bytes)
        classes[c] |= break_letter;
    return classes;
}

constexpr std::array<unsigned char, 256> byte_classes = make_byte_classes();

} // namespace

bool isVowel(unsigned char c) { return byte_classes[c] & vowel; }

bool isBreakLetter(unsigned char c) { return byte_classes[c] & break_letter; }

bool isDelimiter(unsigned char c) { return byte_classes[c] & delimiter; }

bool isBreakAfter(const unsigned char *word, int n, int i) {
    const int L = n - 1;
    auto V = [&](int k) { return isVowel(letter(word, n, k)); };
    if (isBreakLetter(letter(word, n, i)))
        return true;
    if (V(i) && V(i + 1))
        return true;
    if (i < 2 || i >= L - 1)
        return false;
    if (V(i - 1) && !V(i) && !V(i + 1) && V(i + 2))
        return true;
    if (!V(i - 1) && V(i) && !V(i + 1) && V(i + 2))
        return true;
    if (i >= L - 2)
        return false;
    if (V(i - 1) && !V(i) && !V(i + 1) && !V(i + 2) && V(i + 3))
        return true;
    if (i < 3)
        return false;
    return V(i - 1) && !V(i) && !V(i + 1) && !V(i + 2) && !V(i + 3) && V(i + 4);
}

bool tryHyphenate(unsigned char *word, int n, const CharWidths &widths, int available, int *rest) {
    if (n < min_split_n)
        return false;
    Width width = Width{widths[word[0]]} + widths[word[1]];
    int best = -1;
    for (int i = 2; i < n - 1; ++i) {
        width += widths[word[i]];
        if (width > available)
            break;
        if (isBreakAfter(word, n, i))
            best = i;
    }
    if (best < 0)
        return false;
    Width rest_width = 0;
    for (int j = best + 1; j < n; ++j)
        rest_width += widths[j < n - 1 ? word[j] : 0]; // the terminator measures as the empty text
    // word[best + 1 .. n - 1], terminator included, moves two bytes on.
    std::memmove(word + best + 1 + split_growth, word + best + 1, static_cast<size_t>(n - 1 - best));
    word[best + 1] = '-';
    word[best + 2] = line_feed;
    *rest = clamp_int(rest_width);
    return true;
}

size_t wrapped_capacity(size_t length) {
    // Every position, the terminator included, can give two bytes at most:
    // an empty word before a delimiter becomes a line feed and the delimiter;
    // a word of k >= 1 letters and its delimiter become at most k + 3 bytes.
    return 2 * length + 2;
}

namespace {

// Copies the word into `split`, with room for the split, and tries it there.
bool hyphenate_copy(std::string &split, const char *word, int n, const CharWidths &widths, int available,
                    int *rest) {
    split.assign(word, static_cast<size_t>(n - 1));
    split.append(1 + split_growth, '\0');
    return tryHyphenate(reinterpret_cast<unsigned char *>(split.data()), n, widths, available, rest);
}

} // namespace

void wrapText(char *text, int length, int width, const CharWidths &widths) {
    if (length < 0)
        length = 0;
    // The result is built beside the text and copied back at the end.
    std::unique_ptr<char[]> out(new char[wrapped_capacity(static_cast<size_t>(length))]);
    char *put = out.get();
    std::string split; // a word being hyphenated, with room for the split
    const char *p = text;
    const char *const end = text + length;
    Width line_width = 0;
    for (;;) {
        // The word runs up to the next delimiter; it is copied only to be split.
        const char *word = p;
        Width word_width = 0;
        while (p < end && !isDelimiter(static_cast<unsigned char>(*p)))
            word_width += widths[static_cast<unsigned char>(*p++)];
        const unsigned char c = p < end ? static_cast<unsigned char>(*p) : 0; // the terminator ends the last
        const size_t letters = static_cast<size_t>(p - word);
        const int n = static_cast<int>(letters) + 1;
        int rest = 0;
        if (word_width + line_width < width) {
            put = std::copy_n(word, letters, put);
            line_width += word_width;
        } else if (hyphenate_copy(split, word, n, widths, clamp_int(Width{width} - line_width), &rest)) {
            put = std::copy_n(split.data(), letters + split_growth, put);
            line_width = rest;
        } else {
            *put++ = static_cast<char>(line_feed);
            put = std::copy_n(word, letters, put);
            line_width = word_width;
        }
        *put++ = static_cast<char>(c);
        if (p == end)
            break;
        ++p;
        line_width = c == line_feed ? 0 : line_width + widths[c];
    }
    std::memcpy(text, out.get(), static_cast<size_t>(put - out.get())); // ends with the terminator's 0
}

} // namespace hudkit
