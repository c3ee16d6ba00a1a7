// command_line_test.cpp - Windows command-line quoting and splitting, and the
// process's own path and command line read back through them.
#include "os/command_line.h"
#include "os/file_ops.h"
#include "os/self_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SplitCase {
    const char *line;
    // Expected words in order. The first gets the same backslash and quote rules as the rest; an
    // empty line gives an empty list.
    std::vector<std::string> arguments;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase.
void PrintTo(const SplitCase &c, std::ostream *out) { *out << c.line; }

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FollowsTheRuntimeRules) {
    EXPECT_EQ(os::split_command_line(GetParam().line), GetParam().arguments) << GetParam().line;
}

// Backslashes count only before a quote: three give one backslash and a literal quote, four give
// two and a quote that opens or closes quoting. In a"b"" c d the doubled quote yields one quote
// and quoting stays on, so the rest is one word.
INSTANTIATE_TEST_SUITE_P(
    Published, CommandLineSplit,
    ::testing::Values(
        SplitCase{R"("a b c" d e)", {"a b c", "d", "e"}},
        SplitCase{R"("ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
        SplitCase{R"(a\\\b d"e f"g h)", {"a\\\\\\b", "de fg", "h"}},
        SplitCase{R"(a\\\"b c d)", {"a\\\"b", "c", "d"}},
        SplitCase{R"(a\\\\"b c" d e)", {"a\\\\b c", "d", "e"}},
        SplitCase{R"(a"b"" c d)", {"ab\" c d"}},
        SplitCase{"  \t a\t\tb  ", {"a", "b"}},
        SplitCase{R"("" x "")", {"", "x", ""}},
        SplitCase{"", {}}));

TEST(CommandLineQuoting, EveryArgumentSurvivesTheRoundTrip) {
    // The empty string must come back as an element of its own, not vanish between separators.
    const std::vector<std::string> arguments{
        "plain", "", "two words", "tab\there", "quote\"inside", "\"", "trailing\\", "ends with \\",
        "\\\\server\\share", "back\\\\\"quote", "line\nbreak", "-setup", "C:\\Program Files\\x.exe"};
    std::string line = os::build_command_line(arguments);
    EXPECT_EQ(os::split_command_line(line), arguments) << line;
}

TEST(CommandLineQuoting, PlainArgumentsStayAsTheyAre) {
    EXPECT_EQ(os::build_command_line({"/opt/nw/nightwell", "-setup", "a\\b"}), "/opt/nw/nightwell -setup a\\b");
    EXPECT_EQ(os::quote_command_line_argument("my game"), "\"my game\"");
    // The last backslash is doubled; single, it would escape the closing quote.
    EXPECT_EQ(os::quote_command_line_argument("C:\\a b\\"), "\"C:\\a b\\\\\"");
}

TEST(ProcessIdentity, OwnPathAndCommandLineNameThisProgram) {
    std::string path = os::own_executable_path();
    // Stops here on failure, since front() on an empty string is undefined.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(os::file_exists(path));
    std::vector<std::string> arguments = os::split_command_line(os::process_command_line());
    ASSERT_FALSE(arguments.empty());
    // Only file names are compared, as the first argument may be a relative path.
    EXPECT_EQ(fs::path(arguments.front()).filename(), fs::path(path).filename());
}

} // namespace
