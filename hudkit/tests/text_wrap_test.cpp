// Word wrap and hyphenation over a width table: every letter 10 pixels, the
// blank 4, line feeds and the empty text 0. Russian words are Windows-1251.
#include "panels/text_wrap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int letter_px = 10;
constexpr int blank_px = 4;

struct Widths {
    hudkit::CharWidths px{};
    Widths() {
        for (int c = 1; c < 256; ++c)
            px[c] = letter_px;
        px[' '] = blank_px;
        px['\n'] = 0;
    }
};

const char moloko[] = "\xEC\xEE\xEB\xEE\xEA\xEE";  // молоко
const char stal[] = "\xF1\xF2\xE0\xEB\xFC";         // сталь
const char mo_lo[] = "\xEC\xEE\xEB\xEE-\n\xEA\xEE"; // моло-, ко

// The text wrapped at `width`, in a buffer of exactly the documented size
// followed by guard bytes that must stay untouched.
std::string wrap(const std::string &text, int width) {
    constexpr char guard = '\x5A';
    constexpr size_t guard_bytes = 32;
    const size_t capacity = hudkit::wrapped_capacity(text.size());
    std::vector<char> buffer(capacity + guard_bytes, guard);
    std::copy(text.begin(), text.end(), buffer.begin());
    hudkit::wrapText(buffer.data(), static_cast<int>(text.size()), width, Widths().px);
    for (size_t i = capacity; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], guard) << "written past the buffer at " << i;
    return std::string(buffer.data());
}

} // namespace

TEST(TextWrap, CharacterClasses) {
    for (unsigned char c : std::string("AEIOUYaeiouy\xC0\xC5\xC8\xCE\xD3\xDB\xDD\xDE\xDF\xE0\xE5\xE8\xEE\xF3\xFB\xFD\xFE\xFF"))
        EXPECT_TRUE(hudkit::isVowel(c)) << int(c);
    for (int c : std::initializer_list<int>{'B', 'z', 0xA8, 0xB8, 0xEC, 0}) // Ё and ё are consonants
        EXPECT_FALSE(hudkit::isVowel(static_cast<unsigned char>(c))) << c;
    for (int c : std::initializer_list<int>{201, 218, 220, 233, 250, 252})
        EXPECT_TRUE(hudkit::isBreakLetter(static_cast<unsigned char>(c)));
    for (int c : std::initializer_list<int>{0, 9, 10, 13, 32, 127, '.', ',', '!', '-', '\'', '~'})
        EXPECT_TRUE(hudkit::isDelimiter(static_cast<unsigned char>(c))) << c;
    for (int c : std::initializer_list<int>{'"', 'a', '0', 128, 200, 255})
        EXPECT_FALSE(hudkit::isDelimiter(static_cast<unsigned char>(c))) << c;
}

TEST(TextWrap, BreakRulesNeverReadPastTheWord) {
    // "bcabcd" at 3: rule 9 would look at the byte after the terminator,
    // which here is a vowel.
    const unsigned char buffer[] = {'b', 'c', 'a', 'b', 'c', 'd', 0, 'a'};
    EXPECT_FALSE(hudkit::isBreakAfter(buffer, 7, 3));
    const auto *mo = reinterpret_cast<const unsigned char *>(moloko);
    EXPECT_FALSE(hudkit::isBreakAfter(mo, 7, 2)); // м о л | о к о: no rule
    EXPECT_TRUE(hudkit::isBreakAfter(mo, 7, 3));  // consonant, vowel, consonant, vowel
    EXPECT_FALSE(hudkit::isBreakAfter(mo, 7, 5)); // the last letter
}

TEST(TextWrap, HyphenationCases) {
    struct Case {
        const char *what;
        std::string text;
        int width;
        std::string wrapped;
    };
    const std::vector<Case> cases = {
        {"words that fit stay as they are", "aa bb cc", 1000, "aa bb cc"},
        {"moloko: first four letters fit", moloko, 45, mo_lo},
        {"moloko after a word on the line", std::string("ab ") + moloko, 69, std::string("ab ") + mo_lo},
        {"a two-letter word moves whole", "aaaa bb", 60, "aaaa \nbb"},
        {"a word ending in the soft sign splits after it", stal, 50, std::string(stal) + "-\n"},
        {"a word without break points moves whole", "a bcdfg", 60, "a \nbcdfg"},
        {"a line feed resets the line width", "aaaa\naaaa", 50, "aaaa\naaaa"},
        {"a blank that does not fit starts the next line", "aaaa  b", 42, "aaaa \n b"},
        {"an empty text", "", 10, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrap(c.text, c.width), c.wrapped) << c.what;
}

TEST(TextWrap, HyphenatedRestCountsTowardsTheNextLine) {
    // моло-/ко leaves 20 pixels on the next line; "bb" (20) then fits only
    // when 20 + 4 + 20 < width.
    EXPECT_EQ(wrap(std::string(moloko) + " bb", 45), std::string(mo_lo) + " bb");
    EXPECT_EQ(wrap(std::string(moloko) + " bb", 44), std::string(mo_lo) + " \nbb");
}

TEST(TextWrap, WorstCaseTextsStayInsideTheirBuffers) {
    // Blanks on a panel narrower than a blank: a line feed before each one,
    // and one before the terminator at width 0.
    EXPECT_EQ(wrap("   ", 3), " \n \n \n");
    EXPECT_EQ(wrap("   ", 0), "\n \n \n \n");
    // Words far longer than any fixed word buffer split where they can.
    const std::string vowels(3000, 'a');
    const std::string wrapped = wrap(vowels, 100);
    EXPECT_EQ(wrapped.substr(0, 11), "aaaaaaaaaa-");
    EXPECT_EQ(wrapped.size(), vowels.size() + 2);
    const std::string consonants(3000, 'b');
    EXPECT_EQ(wrap("a " + consonants, 100), "a \n" + consonants);
}

TEST(TextWrap, HyphenateRewritesTheWordInPlace) {
    Widths w;
    unsigned char word[7 + 2] = {};
    std::copy(moloko, moloko + 6, word);
    int rest = -1;
    ASSERT_TRUE(hudkit::tryHyphenate(word, 7, w.px, 40, &rest));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(word)), mo_lo);
    EXPECT_EQ(rest, 2 * letter_px);
    // Two letters, or no break point within the room: untouched.
    unsigned char two[3 + 2] = {'a', 'a'};
    EXPECT_FALSE(hudkit::tryHyphenate(two, 3, w.px, 5, &rest));
    std::copy(moloko, moloko + 6, word);
    word[6] = 0;
    EXPECT_FALSE(hudkit::tryHyphenate(word, 7, w.px, 39, &rest));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(word)), moloko);
}
