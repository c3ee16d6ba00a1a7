// strpack: the code page, the text form with its escapes and errors, the
// package layout, and the round trip of the sample packages.
#include "cp1251.h"
#include "package_file.h"
#include "package_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Checks the text form and the package format separately, then chained together. Literal sources
// and hand-assembled package bytes pin down the exact entries, error messages and notes; the round
// trips then send entries through format_source, parse_source, build_package and read_package and
// expect them back unchanged. Errors are mostly asserted before entries, because a rejected line
// is missing from the entries and would shift or shorten them. The last test works on files below
// NW_SOURCE_DIR, the others on data built in memory.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps line ends and 0x1A bytes untouched on Windows, which the byte comparisons
    // need. A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Order counts: entries are compared index by index, as exact bytes, so a difference in letter
// case is a mismatch.
bool same(const std::vector<strpack::PackageText> &a, const std::vector<strpack::PackageText> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].text != b[i].text)
            return false;
    }
    return true;
}

// The source mixes a byte order mark, a comment, an empty line, a CRLF line end and blanks around
// keys and texts; four entries must remain.
TEST(Strpack, TextsAreConvertedToWindows1251WithEscapes) {
    strpack::SourceContents contents = strpack::parse_source("\xEF\xBB\xBF"
                                                             "# comment\n"
                                                             "\n"
                                                             "UI_Health = Здоровье\r\n"
                                                             "  Renderer Options   =   Настройки графики  \n"
                                                             "Escapes = a\\nb\\\\c\\x98\\x20\n"
                                                             "Signs = «№ 5» — ё €\n");
    ASSERT_EQ(contents.errors, std::vector<std::string>{});
    ASSERT_EQ(contents.entries.size(), 4u);
    EXPECT_EQ(contents.entries[0].key, "UI_Health");
    // One byte per letter: the eight Cyrillic letters take 16 bytes in the UTF-8 source and 8
    // here.
    EXPECT_EQ(contents.entries[0].text, "\xC7\xE4\xEE\xF0\xEE\xE2\xFC\xE5");
    // The blanks around the key go, the one inside it stays.
    EXPECT_EQ(contents.entries[1].key, "Renderer Options");
    EXPECT_EQ(contents.entries[1].text, "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xE3\xF0\xE0\xF4\xE8\xEA\xE8");
    // The last blank came from \x20, which is decoded after trimming and so is kept. The byte 0x98
    // has no Unicode character in the code page and can only be written as an escape.
    EXPECT_EQ(contents.entries[2].text, "a\nb\\c\x98 ");
    EXPECT_EQ(contents.entries[3].text, "\xAB\xB9 5\xBB \x97 \xB8 \x88");
}

TEST(Strpack, SourceErrorsNameTheLine) {
    struct Case {
        std::string source, error;
    } cases[] = {
        {"no separator", "line 1: no '=' between key and text"},
        {"\nk = a\\qb", "line 2: unknown escape (use \\n, \\\\ or \\xHH)"},
        {"k = a\\x4", "line 1: unknown escape (use \\n, \\\\ or \\xHH)"},
        {"k = \xFF", "line 1: not UTF-8"},
        {"k = \xD0", "line 1: not UTF-8"},
        {"k = 中", "line 1: character U+4E2D has no Windows-1251 form"},
        {" = text", "line 1: a key has 1 to 63 bytes"},
        {std::string(64, 'k') + " = text", "line 1: a key has 1 to 63 bytes"},
        {"\\x00k = text", "line 1: a key starting with a zero byte would end the directory"},
        {"k =", "line 1: a text has 1 to 8191 bytes"},
        {"k = " + std::string(8192, 't'), "line 1: a text has 1 to 8191 bytes"},
        {"Key = one\nKEY = two", "line 2: the key appears twice (letter case is ignored)"},
    };
    for (const Case &c : cases) {
        strpack::SourceContents contents = strpack::parse_source(c.source);
        // Comparing the whole vector also proves that a bad line gives one message and no
        // follow-up errors. The source is cut to 40 bytes to keep the failure output readable, as
        // one case is over 8000 bytes long.
        EXPECT_EQ(contents.errors, std::vector<std::string>{c.error}) << c.source.substr(0, 40);
    }
    // The other side of both limits: 8191 and 63 bytes are still accepted, while 8192 and 64 fail
    // above.
    EXPECT_TRUE(strpack::parse_source("k = " + std::string(8191, 't')).errors.empty());
    EXPECT_TRUE(strpack::parse_source(std::string(63, 'k') + " = t").errors.empty());
}

TEST(Strpack, EveryByteSurvivesTheTextForm) {
    std::string all_bytes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    // Zero is left out, so the text has 255 bytes.
    for (int b = 1; b < 256; ++b)
        all_bytes += static_cast<char>(b);
    // Each entry holds something the parser would otherwise treat as syntax. The key #a=b\c, for
    // example, is written as \x23a\x3Db\\c, while the '=' in its text stays plain and the tab at
    // the end becomes \x09.
    std::vector<strpack::PackageText> entries = {
        {"plain", "text"},
        {"all", all_bytes},
        {" blank key ", " blank text "},
        {"#a=b\\c", "=\t"},
        {"Cyrillic \xC7", "\xC7\x98\x7F\r"},
    };
    std::string text = strpack::format_source(entries);
    strpack::SourceContents back = strpack::parse_source(text);
    ASSERT_EQ(back.errors, std::vector<std::string>{});
    EXPECT_TRUE(same(back.entries, entries)) << text;
    // Only what needs an escape gets one: 0xC7 comes out as a readable letter, while 0x98 has no
    // character and 0x7F and 0x0D are control characters.
    EXPECT_NE(text.find("Cyrillic З = З\\x98\\x7F\\x0D\n"), std::string::npos) << text;
}

TEST(Strpack, PackageLayout) {
    std::string bytes = strpack::build_package({{"Ab", "xyz"}, {"C", "q"}});
    // The header takes 12 bytes and the entries 8 plus the key length, 10 and 9, so the texts
    // start at 31 (0x1F) and the second one at 34 (0x22). The length 35 is passed because the
    // literal holds zero bytes. The pieces are separate literals so that a letter such as 'A' or
    // 'C' is not read as another hex digit of the escape before it.
    const std::string expected("NWSTRPAK\x02\x00\x00\x00"
                               "\x02\x00"
                               "Ab\x03\x00\x1F\x00\x00\x00"
                               "\x01\x00"
                               "C\x01\x00\x22\x00\x00\x00"
                               "xyzq",
                               35);
    EXPECT_EQ(bytes, expected);
    strpack::PackageContents contents = strpack::read_package(bytes);
    EXPECT_EQ(contents.notes, std::vector<std::string>{});
    EXPECT_TRUE(same(contents.entries, {{"Ab", "xyz"}, {"C", "q"}}));
}

// A package as a hand-made (or foreign) tool may write it: directory
// entries with any key bytes and text extents, the texts after them.
struct RawEntry {
    std::string key;
    int length;          // the stored text length
    int64_t offset = -1; // -1: where `text` lands
    std::string text = {};
};
std::string raw_package(const std::vector<RawEntry> &entries, uint32_t count, size_t cut = std::string::npos) {
    // Writes the low byte first, as the package stores its numbers.
    auto put = [](std::string &out, uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    // The texts follow the whole directory, so its size must be known before the first offset is
    // written: 12 for the header, then 8 plus the key length for each entry.
    size_t offset = 12;
    for (const RawEntry &e : entries)
        offset += 8 + e.key.size();
    std::string directory, texts;
    for (const RawEntry &e : entries) {
        put(directory, e.key.size(), 2);
        directory += e.key;
        // The length is stored as given, without regard to the real text: -5 becomes 0xFFFB.
        put(directory, static_cast<uint16_t>(e.length), 2);
        // An explicit 0 is stored as it is, which makes an entry without a text; only a negative
        // value asks for the computed place.
        put(directory, e.offset >= 0 ? static_cast<uint64_t>(e.offset) : offset + texts.size(), 4);
        texts += e.text;
    }
    std::string out = "NWSTRPAK";
    put(out, count, 4);
    // The count is independent of the entries and the cut comes last, so a file can promise more
    // than it holds. A cut at 12 + 9 + 5 keeps the header, the entry of A and 5 bytes of the next
    // one.
    return (out + directory + texts).substr(0, cut);
}

// dump lists what the library reads and nothing it cannot: every case's
// entries compile back, and the compiled package reads the same without
// notes. What is left out is named.
TEST(Strpack, DumpListsWhatTheLibraryReads) {
    const std::string big(8192, 'b');
    struct Case {
        const char *what;
        std::string bytes;
        std::vector<strpack::PackageText> entries;
        std::vector<std::string> notes;
    } cases[] = {
        {"an entry without a text",
         raw_package({{"A", 1, -1, "a"}, {"Empty", 0, 0}, {"B", 1, -1, "b"}}, 3),
         {{"A", "a"}, {"B", "b"}},
         {"entry 2 (Empty): no text (offset or length 0); the library's lookups of it show the key, left out"}},
        {"a text longer than 8191 bytes",
         raw_package({{"Big", 8192, -1, big}, {"A", 1, -1, "a"}}, 2),
         {{"A", "a"}},
         {"entry 1 (Big): a text length outside 1-8191 bytes; the library's lookups of it show the key, left out"}},
        {"a negative length and a text outside the file",
         raw_package({{"Neg", -5, 12}, {"Far", 4, 100000}, {"A", 1, -1, "a"}}, 3),
         {{"A", "a"}},
         {"entry 1 (Neg): a text length outside 1-8191 bytes; the library's lookups of it show the key, left out",
          "entry 2 (Far): a text outside the file; the library's lookups of it show the key, left out"}},
        {"a cut-short directory",
         raw_package({{"A", 1, 50, ""}, {"Second", 1, 50, ""}}, 2, 12 + 9 + 5),
         {},
         {"entry 1 (A): a text outside the file; the library's lookups of it show the key, left out",
          "the directory ends at entry 2 of 2 (cut short); the library reads no further"}},
        {"a count beyond the entries present",
         raw_package({{"A", 1, -1, "a"}}, 7, 12 + 9),
         {},
         {"entry 1 (A): a text outside the file; the library's lookups of it show the key, left out",
          "the directory ends at entry 2 of 7 (cut short); the library reads no further"}},
        {"a key length outside 0-63",
         raw_package({{"A", 1, -1, "a"}, {std::string(64, 'k'), 1, -1, "k"}}, 2),
         {{"A", "a"}},
         {"the directory ends at entry 2 of 2 (key length 64 outside 0-63); the library reads no further"}},
        {"an empty key",
         raw_package({{"A", 1, -1, "a"}, {"", 1, -1, "x"}, {"B", 1, -1, "b"}}, 3),
         {{"A", "a"}},
         {"the directory ends at entry 2 of 3 (empty key); the library reads no further"}},
        {"a key with a zero byte inside",
         raw_package({{std::string("Ke\0y\n", 5), 1, -1, "a"}}, 1),
         {{"Ke", "a"}},
         {"entry 1 (Ke\\x00y\\x0A): the key holds a zero byte; the library keeps the part before it, entry 1 (Ke)"}},
        {"keys differing only in letter case",
         raw_package({{"Key", 3, -1, "one"}, {"KEY", 3, -1, "two"}, {"NoText", 0, 0}, {"notext", 1, -1, "x"}}, 4),
         {{"Key", "one"}},
         {"entry 2 (KEY): an earlier entry has this key (letter case ignored); the library never finds this one, "
          "left out",
          "entry 3 (NoText): no text (offset or length 0); the library's lookups of it show the key, left out",
          "entry 4 (notext): an earlier entry has this key (letter case ignored); the library never finds this "
          "one, left out"}},
        {"a file shorter than its header", "NWSTRPAK", {}, {"shorter than the 12-byte header: the library reads no entries"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        strpack::PackageContents dumped = strpack::read_package(c.bytes);
        EXPECT_TRUE(same(dumped.entries, c.entries));
        EXPECT_EQ(dumped.notes, c.notes);
        // Goes on from what was dumped, not from the raw bytes, so left-out entries must not come
        // back.
        strpack::SourceContents back = strpack::parse_source(strpack::format_source(dumped.entries));
        ASSERT_EQ(back.errors, std::vector<std::string>{});
        strpack::PackageContents again = strpack::read_package(strpack::build_package(back.entries));
        EXPECT_TRUE(same(again.entries, c.entries));
        EXPECT_EQ(again.notes, std::vector<std::string>{});
    }
}

// The sample packages: the committed files are what their sources compile
// to, and package -> text -> package gives the same bytes.
TEST(Strpack, SamplePackagesRoundTrip) {
    // The names are the common stem of a .txt source and its .dat package.
    for (const char *name : {"GameUI", "courtyard"}) {
        SCOPED_TRACE(name);
        std::string base = std::string(NW_SOURCE_DIR) + "/sample/system/" + name;
        strpack::SourceContents source = strpack::parse_source(read_file(base + ".txt"));
        ASSERT_EQ(source.errors, std::vector<std::string>{});
        std::string committed = read_file(base + ".dat");
        EXPECT_EQ(strpack::build_package(source.entries), committed) << "run the strpack_sample target";

        strpack::PackageContents dumped = strpack::read_package(committed);
        ASSERT_EQ(dumped.notes, std::vector<std::string>{});
        EXPECT_TRUE(same(dumped.entries, source.entries));
        std::string text = strpack::format_source(dumped.entries);
        strpack::SourceContents again = strpack::parse_source(text);
        ASSERT_EQ(again.errors, std::vector<std::string>{});
        EXPECT_EQ(strpack::build_package(again.entries), committed);
        // The formatted text is compared with itself, not with the .txt file, whose comments,
        // empty lines and spacing are not kept in a package.
        EXPECT_EQ(strpack::format_source(again.entries), text);
    }
}

} // namespace
