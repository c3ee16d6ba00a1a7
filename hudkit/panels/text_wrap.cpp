// text_wrap.cpp - word wrap and syllable hyphenation over a width table.
#include "panels/text_wrap.h"

#include <algorithm>
#include <climits>
#include <cstring>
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

} // namespace

bool isVowel(unsigned char c) {
    switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y':
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
    case 192: case 197: case 200: case 206: case 211: case 219: case 221: case 222: case 223:
    case 224: case 229: case 232: case 238: case 243: case 251: case 253: case 254: case 255:
        return true;
    default:
        return false;
    }
}

bool isBreakLetter(unsigned char c) {
    return c == 201 || c == 218 || c == 220 || c == 233 || c == 250 || c == 252;
}

bool isDelimiter(unsigned char c) {
    if (c <= 32 || c == 127)
        return true;
    if (c == '"' || c >= 128)
        return false;
    // ASCII punctuation, as the C locale's ispunct classifies it.
    return std::strchr("!#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", c) != nullptr;
}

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

void wrapText(char *text, int length, int width, const CharWidths &widths) {
    if (length < 0)
        length = 0;
    std::string out;
    out.reserve(wrapped_capacity(static_cast<size_t>(length)));
    std::string word; // room for a split is added when one is tried
    Width word_width = 0;
    Width line_width = 0;
    for (int pos = 0; pos <= length; ++pos) {
        const unsigned char c = pos < length ? static_cast<unsigned char>(text[pos]) : 0;
        if (!isDelimiter(c)) {
            word += static_cast<char>(c);
            word_width += widths[c];
            continue;
        }
        const int n = static_cast<int>(word.size()) + 1;
        word.append(1 + split_growth, '\0');
        auto *letters = reinterpret_cast<unsigned char *>(word.data());
        int rest = 0;
        if (word_width + line_width < width) {
            out.append(word.data(), static_cast<size_t>(n - 1));
            line_width += word_width;
        } else if (tryHyphenate(letters, n, widths, clamp_int(Width{width} - line_width), &rest)) {
            out.append(word.data(), static_cast<size_t>(n - 1 + split_growth));
            line_width = rest;
        } else {
            out += static_cast<char>(line_feed);
            out.append(word.data(), static_cast<size_t>(n - 1));
            line_width = word_width;
        }
        out += static_cast<char>(c);
        line_width = c == line_feed ? 0 : line_width + widths[c];
        word.clear();
        word_width = 0;
    }
    std::memcpy(text, out.data(), out.size()); // ends with the terminator's 0
}

} // namespace hudkit
