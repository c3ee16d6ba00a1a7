// get_string_test.cpp - glGetString: the two palette extensions hidden in a
// copy made once; every other name passed through on every call.
#include "shim_fixture.h"

#include "gl/gl_types.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using GetString = const GLubyte *(*)(GLenum);

// Null becomes a visible marker, since building a std::string from a null pointer is undefined; a
// failed comparison then shows "<null>".
std::string text(const GLubyte *s) { return s ? reinterpret_cast<const char *>(s) : "<null>"; }
// Going through uintptr_t widens a 32-bit pointer with zeros to the recorder's 64-bit result. Only
// the address is handed over, so the text must outlive the queries that read it.
std::uint64_t word(const char *s) { return reinterpret_cast<std::uintptr_t>(s); }

struct BlankCase {
    const char *what;
    const char *system;
    // As long as `system`: a hidden name turns into one dash per character, 23 for
    // GL_EXT_paletted_texture and 29 for GL_EXT_shared_texture_palette.
    const char *expected;
};

// The rows pin down a plain substring search: a name is blanked even inside a longer token, and a
// second copy of it stays readable.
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

// GoogleTest finds this by argument-dependent lookup and prints the description instead of the
// struct's raw bytes.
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
    // In the "neither name" row the text alone could not tell a copy from the system's own string;
    // the address can.
    EXPECT_NE(reinterpret_cast<const void *>(answer), static_cast<const void *>(c.system)) << "not a copy";
    EXPECT_EQ(fake_.last_entry(), "glGetString");
    // GLenum is 32 bits wide, so the upper half of a 64-bit argument register is unspecified and
    // is masked off.
    EXPECT_EQ(integer_argument(fake_.last(), 0) & 0xFFFFFFFF, GL_EXTENSIONS);
}

// Rows are named by index because the descriptions contain spaces, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, ExtensionString, ::testing::ValuesIn(blank_cases),
                         [](const auto &test) { return std::to_string(test.index); });

class ExtensionCache : public ShimTest {
protected:
    GetString get_string() const { return shim_->get<GetString>("glGetString"); }
};

TEST_F(ExtensionCache, FirstAnswerIsKeptAndTheSystemIsNotAskedAgain) {
    // A writable array, so that the source can be altered after the shim has copied it.
    char system_text[] = "GL_EXT_paletted_texture GL_ARB_multitexture";
    fake_.set_result(word(system_text));
    const GLubyte *first = get_string()(GL_EXTENSIONS);
    const std::uint64_t calls = fake_.calls();
    // A new context or driver would answer differently; the cache does not.
    system_text[0] = 'X';
    fake_.set_result(word("GL_ARB_other"));
    EXPECT_EQ(get_string()(GL_EXTENSIONS), first);
    // Had the shim kept the system's pointer instead of a copy, the text would now begin with 'X'.
    EXPECT_EQ(text(first), "----------------------- GL_ARB_multitexture");
    EXPECT_EQ(fake_.calls(), calls);
}

TEST_F(ExtensionCache, NullAnswerIsPassedOnAndNotCached) {
    fake_.set_result(0);
    EXPECT_EQ(get_string()(GL_EXTENSIONS), nullptr);
    const std::uint64_t calls = fake_.calls();
    fake_.set_result(word("GL_EXT_paletted_texture"));
    // A remembered null would show up here as "<null>", and the call count would not rise.
    EXPECT_EQ(text(get_string()(GL_EXTENSIONS)), "-----------------------");
    EXPECT_EQ(fake_.calls(), calls + 1);
}

// Runs in a forked child: the address space is capped just above what is
// mapped, so the shim cannot copy a long extension string; once the cap is
// lifted the same query works. Exits 0 when all went as it should.
class FailedCopy {
public:
    FailedCopy(const FakeSystemLibrary &fake, GetString get_string) : fake_(fake), get_string_(get_string) {}

    [[noreturn]] void run() {
        // Built before the cap is set, because this string needs 64 MiB itself and is then part of
        // what counts as mapped.
        const std::string system_text(text_length, 'E');
        fake_.set_result(word(system_text.c_str()));
        const std::uint64_t calls = fake_.calls();
        rlimit normal{};
        getrlimit(RLIMIT_AS, &normal);
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may
        // raise the soft one again afterwards.
        rlimit capped = normal;
        // Leaves 16 MiB to grow, while the copy needs 64 MiB plus its terminator.
        capped.rlim_cur = mapped_bytes() + headroom;
        check(setrlimit(RLIMIT_AS, &capped) == 0, "could not cap the address space");
        check(get_string_(GL_EXTENSIONS) == nullptr, "a copy was made under the cap");
        check(setrlimit(RLIMIT_AS, &normal) == 0, "could not lift the cap");
        const GLubyte *copy = get_string_(GL_EXTENSIONS);
        check(copy && std::strlen(reinterpret_cast<const char *>(copy)) == text_length, "no copy after the cap");
        // Two queries, two forwarded calls: the failed copy left nothing in the cache.
        check(fake_.calls() == calls + 2, "the second query did not reach the system");
        // _Exit skips the static destructors and exit handlers that the forked child inherited
        // from the test process.
        std::_Exit(failed_ ? 1 : 0);
    }

private:
    // Longer than the headroom, so that its copy cannot fit under the cap.
    static constexpr std::size_t text_length = 64u << 20;
    static constexpr std::uint64_t headroom = 16u << 20;

    // The first field of statm is the total virtual size in pages, the quantity RLIMIT_AS limits
    // in bytes: 5000 pages of 4096 bytes give 20480000.
    static std::uint64_t mapped_bytes() {
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    }
    // Records the failure and carries on, so one run reports each step that went wrong; the exit
    // status is settled at the end of run().
    void check(bool condition, const char *what) {
        if (!condition) {
            std::fprintf(stderr, "child: %s\n", what);
            failed_ = true;
        }
    }

    const FakeSystemLibrary &fake_;
    GetString get_string_;
    bool failed_ = false;
};

TEST_F(ExtensionCache, CopyThatCannotBeMadeGivesNullAndTheNextCallAsksAgain) {
    if (NW_SANITIZED)
        GTEST_SKIP() << "an address-space cap cannot work under a sanitizer's shadow memory";
    if (NW_EMULATED)
        GTEST_SKIP() << "qemu's user mode accepts an address-space cap but does not apply it";
    // The cap and the changed recorder result stay in the child process; only its exit status
    // comes back.
    EXPECT_EXIT(FailedCopy(fake_, get_string()).run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ExtensionCache, OtherNamesGoToTheSystemOnEveryCallUnchanged) {
    // Contains a name that would be blanked in the extension string, so any filtering of other
    // queries would show.
    const char *vendor = "GL_EXT_paletted_texture vendor";
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GLenum{0xBAD}}) {
        // Each name is asked twice in a row with different answers, so a cached first answer would
        // fail the null round.
        for (const char *answer : {vendor, static_cast<const char *>(nullptr)}) {
            const std::uint64_t calls = fake_.calls();
            fake_.set_result(word(answer));
            EXPECT_EQ(reinterpret_cast<const void *>(get_string()(name)), static_cast<const void *>(answer));
            EXPECT_EQ(fake_.calls(), calls + 1);
            EXPECT_EQ(integer_argument(fake_.last(), 0) & 0xFFFFFFFF, name);
        }
    }
}

} // namespace
