// strpack: the code page, the text form with its escapes and errors, the
// package layout, and the round trip of the sample packages.
#include "cp1251.h"
#include "package_file.h"
#include "package_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool same(const std::vector<strpack::PackageText> &a, const std::vector<strpack::PackageText> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].text != b[i].text)
            return false;
    }
    return true;
}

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
    EXPECT_EQ(contents.entries[0].text, "\xC7\xE4\xEE\xF0\xEE\xE2\xFC\xE5");
    EXPECT_EQ(contents.entries[1].key, "Renderer Options");
    EXPECT_EQ(contents.entries[1].text, "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xE3\xF0\xE0\xF4\xE8\xEA\xE8");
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
        EXPECT_EQ(contents.errors, std::vector<std::string>{c.error}) << c.source.substr(0, 40);
    }
    EXPECT_TRUE(strpack::parse_source("k = " + std::string(8191, 't')).errors.empty());
    EXPECT_TRUE(strpack::parse_source(std::string(63, 'k') + " = t").errors.empty());
}

TEST(Strpack, EveryByteSurvivesTheTextForm) {
    std::string all_bytes;
    for (int b = 1; b < 256; ++b)
        all_bytes += static_cast<char>(b);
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
    EXPECT_NE(text.find("Cyrillic З = З\\x98\\x7F\\x0D\n"), std::string::npos) << text;
}

TEST(Strpack, PackageLayoutAndItsStrictReader) {
    std::string bytes = strpack::build_package({{"Ab", "xyz"}, {"C", "q"}});
    const std::string expected("NWSTRPAK\x02\x00\x00\x00"
                               "\x02\x00"
                               "Ab\x03\x00\x1F\x00\x00\x00"
                               "\x01\x00"
                               "C\x01\x00\x22\x00\x00\x00"
                               "xyzq",
                               35);
    EXPECT_EQ(bytes, expected);
    strpack::PackageContents contents = strpack::read_package(bytes);
    EXPECT_EQ(contents.error, "");
    EXPECT_TRUE(same(contents.entries, {{"Ab", "xyz"}, {"C", "q"}}));

    std::string cut = bytes.substr(0, 20);
    EXPECT_EQ(strpack::read_package(cut).error, "entry 1 (Ab): cut short");
    EXPECT_EQ(strpack::read_package(bytes.substr(0, 34)).error,
              "entry 2 (C): text extents outside the file or the 1-8191 byte range");
    EXPECT_EQ(strpack::read_package("NWSTRPAK").error, "shorter than the 12-byte header");
    std::string early = bytes;
    early[22] = 0; // the second key's length
    early[23] = 0;
    contents = strpack::read_package(early);
    EXPECT_EQ(contents.error, "");
    EXPECT_EQ(contents.note, "the directory ends early at entry 2 of 2 (empty key)");
    EXPECT_EQ(contents.entries.size(), 1u);
}

// The sample packages: the committed files are what their sources compile
// to, and package -> text -> package gives the same bytes.
TEST(Strpack, SamplePackagesRoundTrip) {
    for (const char *name : {"GameUI", "courtyard"}) {
        SCOPED_TRACE(name);
        std::string base = std::string(NW_SOURCE_DIR) + "/sample/system/" + name;
        strpack::SourceContents source = strpack::parse_source(read_file(base + ".txt"));
        ASSERT_EQ(source.errors, std::vector<std::string>{});
        std::string committed = read_file(base + ".dat");
        EXPECT_EQ(strpack::build_package(source.entries), committed) << "run the strpack_sample target";

        strpack::PackageContents dumped = strpack::read_package(committed);
        ASSERT_EQ(dumped.error, "");
        EXPECT_TRUE(same(dumped.entries, source.entries));
        std::string text = strpack::format_source(dumped.entries);
        strpack::SourceContents again = strpack::parse_source(text);
        ASSERT_EQ(again.errors, std::vector<std::string>{});
        EXPECT_EQ(strpack::build_package(again.entries), committed);
        EXPECT_EQ(strpack::format_source(again.entries), text);
    }
}

} // namespace
