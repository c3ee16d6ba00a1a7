// get_string_test.cpp - glGetString: the two palette extensions hidden in a
// copy made once; every other name passed through on every call.
#include "shim_fixture.h"

#include "gl/gl_types.h"

#include <string>

namespace {

using GetString = const GLubyte *(*)(GLenum);

std::string text(const GLubyte *s) { return s ? reinterpret_cast<const char *>(s) : "<null>"; }
std::uint64_t word(const char *s) { return reinterpret_cast<std::uintptr_t>(s); }

struct BlankCase {
    const char *what;
    const char *system;
    const char *expected;
};

const BlankCase blank_cases[] = {
    {"middle of three", "GL_ARB_multitexture GL_EXT_paletted_texture GL_EXT_bgra",
     "GL_ARB_multitexture ----------------------- GL_EXT_bgra"},
    {"both names", "GL_EXT_shared_texture_palette GL_ARB_imaging GL_EXT_paletted_texture ",
     "----------------------------- GL_ARB_imaging ----------------------- "},
    {"neither name", "GL_ARB_multitexture GL_EXT_texture_env_add", "GL_ARB_multitexture GL_EXT_texture_env_add"},
    {"first occurrence only", "GL_EXT_paletted_texture GL_A GL_EXT_paletted_texture",
     "----------------------- GL_A GL_EXT_paletted_texture"},
    {"prefix of a longer name", "GL_EXT_paletted_texture2 GL_EXT_shared_texture_palettes",
     "-----------------------2 -----------------------------s"},
    {"inside another token", "XGL_EXT_paletted_textureX", "X-----------------------X"},
    {"whole string", "GL_EXT_shared_texture_palette", "-----------------------------"},
    {"empty", "", ""},
};

void PrintTo(const BlankCase &c, std::ostream *out) { *out << c.what; }

class ExtensionString : public ShimTest, public ::testing::WithParamInterface<BlankCase> {
protected:
    GetString get_string() const { return shim_->get<GetString>("glGetString"); }
};

TEST_P(ExtensionString, HidesFirstOccurrenceOfEachNameKeepingLength) {
    const BlankCase &c = GetParam();
    fake_.set_result(word(c.system));
    const GLubyte *answer = get_string()(GL_EXTENSIONS);
    EXPECT_EQ(text(answer), c.expected);
    EXPECT_NE(reinterpret_cast<const void *>(answer), static_cast<const void *>(c.system)) << "not a copy";
    EXPECT_EQ(fake_.last_entry(), "glGetString");
    EXPECT_EQ(fake_.last().integer_registers[0] & 0xFFFFFFFF, GL_EXTENSIONS);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtensionString, ::testing::ValuesIn(blank_cases),
                         [](const auto &test) { return std::to_string(test.index); });

class ExtensionCache : public ShimTest {
protected:
    GetString get_string() const { return shim_->get<GetString>("glGetString"); }
};

TEST_F(ExtensionCache, FirstAnswerIsKeptAndTheSystemIsNotAskedAgain) {
    char system_text[] = "GL_EXT_paletted_texture GL_ARB_multitexture";
    fake_.set_result(word(system_text));
    const GLubyte *first = get_string()(GL_EXTENSIONS);
    const std::uint64_t calls = fake_.calls();
    // A new context or driver would answer differently; the cache does not.
    system_text[0] = 'X';
    fake_.set_result(word("GL_ARB_other"));
    EXPECT_EQ(get_string()(GL_EXTENSIONS), first);
    EXPECT_EQ(text(first), "----------------------- GL_ARB_multitexture");
    EXPECT_EQ(fake_.calls(), calls);
}

TEST_F(ExtensionCache, NullAnswerIsPassedOnAndNotCached) {
    fake_.set_result(0);
    EXPECT_EQ(get_string()(GL_EXTENSIONS), nullptr);
    const std::uint64_t calls = fake_.calls();
    fake_.set_result(word("GL_EXT_paletted_texture"));
    EXPECT_EQ(text(get_string()(GL_EXTENSIONS)), "-----------------------");
    EXPECT_EQ(fake_.calls(), calls + 1);
}

TEST_F(ExtensionCache, OtherNamesGoToTheSystemOnEveryCallUnchanged) {
    const char *vendor = "GL_EXT_paletted_texture vendor";
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GLenum{0xBAD}}) {
        for (const char *answer : {vendor, static_cast<const char *>(nullptr)}) {
            const std::uint64_t calls = fake_.calls();
            fake_.set_result(word(answer));
            EXPECT_EQ(reinterpret_cast<const void *>(get_string()(name)), static_cast<const void *>(answer));
            EXPECT_EQ(fake_.calls(), calls + 1);
            EXPECT_EQ(fake_.last().integer_registers[0] & 0xFFFFFFFF, name);
        }
    }
}

} // namespace
