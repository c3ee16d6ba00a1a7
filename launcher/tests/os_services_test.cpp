// os_services_test.cpp - the OS services the launcher relies on: Windows
// command-line quoting and splitting, whole-file operations, and detached
// program starts through the shell's "open".
#include "os/command_line.h"
#include "os/detached_process.h"
#include "os/file_ops.h"
#include "os/self_path.h"
#include "os/shell_open.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

struct SplitCase {
    const char *line;
    std::vector<std::string> arguments;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SplitCase &c, std::ostream *out) { *out << c.line; }

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FollowsTheRuntimeRules) {
    EXPECT_EQ(os::split_command_line(GetParam().line), GetParam().arguments) << GetParam().line;
}

// Backslashes count as escapes only in front of a quote: a\\\b keeps all three, a\\\"b gives one
// backslash and a literal quote, and four before a quote give two and leave the quote as a
// delimiter. A doubled quote inside a quoted part yields one quote and the quoting goes on, so the
// rest of a"b"" c d is one argument. An empty line has no arguments, whereas a bare pair of quotes
// is one empty argument.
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
    // The hard cases are empty text, which vanishes unless quoted, and backslashes next to a
    // quote. Two backslashes and a quote, as in the back...quote entry, need five backslashes
    // before the quote: four for the pair and one to escape the quote.
    const std::vector<std::string> arguments{
        "plain", "", "two words", "tab\there", "quote\"inside", "\"", "trailing\\", "ends with \\",
        "\\\\server\\share", "back\\\\\"quote", "line\nbreak", "-setup", "C:\\Program Files\\x.exe"};
    std::string line = os::build_command_line(arguments);
    EXPECT_EQ(os::split_command_line(line), arguments) << line;
}

TEST(CommandLineQuoting, PlainArgumentsStayAsTheyAre) {
    EXPECT_EQ(os::build_command_line({"/opt/nw/nightwell", "-setup", "a\\b"}), "/opt/nw/nightwell -setup a\\b");
    EXPECT_EQ(os::quote_command_line_argument("my game"), "\"my game\"");
    // The final backslash is doubled because it would otherwise escape the closing quote; the one
    // after the colon is not before a quote and stays single.
    EXPECT_EQ(os::quote_command_line_argument("C:\\a b\\"), "\"C:\\a b\\\\\"");
}

TEST(ProcessIdentity, OwnPathAndCommandLineNameThisProgram) {
    std::string path = os::own_executable_path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(os::file_exists(path));
    std::vector<std::string> arguments = os::split_command_line(os::process_command_line());
    ASSERT_FALSE(arguments.empty());
    // Only the file names are compared, since the program may have been started by a relative path
    // while its own path is absolute.
    EXPECT_EQ(fs::path(arguments.front()).filename(), fs::path(path).filename());
}

TEST(FileOps, CopyRenameAndEmptyMarker) {
    TempFolder folder;
    const std::string source = (folder / "source").string();
    const std::string target = (folder / "target").string();
    write_text(source, "new");
    // Longer than the source on purpose: a copy that did not truncate would leave "new and
    // longer".
    write_text(target, "old and longer");

    EXPECT_TRUE(os::copy_file(source, target));
    EXPECT_EQ(read_text(target), "new");
    EXPECT_TRUE(os::rename_file(target, (folder / "moved").string()));
    EXPECT_FALSE(os::file_exists(target));
    EXPECT_EQ(read_text(folder / "moved"), "new");
    // The source still holds "new" at this point, so this also shows that an existing file is
    // emptied.
    EXPECT_TRUE(os::create_empty_file(source));
    EXPECT_EQ(fs::file_size(source), 0u);
}

TEST(FileOps, FailuresAreReportedNotHidden) {
    TempFolder folder;
    const std::string file = (folder / "file").string();
    const std::string directory = (folder / "directory").string();
    write_text(file, "data");
    fs::create_directory(directory);

    EXPECT_FALSE(os::file_exists(directory));
    EXPECT_FALSE(os::file_exists((folder / "missing").string()));
    EXPECT_FALSE(os::copy_file((folder / "missing").string(), (folder / "copy").string()));
    EXPECT_FALSE(os::copy_file(file, directory));
    EXPECT_FALSE(os::copy_file(file, (folder / "no" / "such" / "folder").string()));
    EXPECT_FALSE(os::rename_file((folder / "missing").string(), (folder / "other").string()));
    EXPECT_FALSE(os::create_empty_file(directory));
    EXPECT_FALSE(os::write_whole_file(directory, "text"));
    // Copying a file onto itself through a link must not destroy it.
    fs::create_symlink(file, folder / "link");
    EXPECT_FALSE(os::copy_file(file, (folder / "link").string()));
    EXPECT_EQ(read_text(file), "data");
}

TEST(FileOps, WholeFileIsWrittenExactly) {
    TempFolder folder;
    const std::string file = (folder / "out").string();
    // The explicit length carries the text past its embedded zero: 4 + 2 + 4 + 1 + 4 = 15 bytes.
    // Without it the string would end after "with", at 10.
    const std::string bytes("line\r\nwith\0zero", 15);
    // The 100 bytes already there would show up as a tail if the write did not truncate the file.
    write_text(file, std::string(100, 'x'));
    EXPECT_TRUE(os::write_whole_file(file, bytes));
    EXPECT_EQ(read_text(file), bytes);
}

// A started program reports through a named pipe: reading it blocks until the
// program has written and closed it, so no waiting on the clock is needed.
class DetachedStart : public ::testing::Test {
protected:
    // The pipe must exist before the program starts; otherwise the script's redirection would
    // create an ordinary file and reading would no longer wait for the writer.
    void SetUp() override { ASSERT_EQ(::mkfifo(fifo().c_str(), 0600), 0); }

    std::string fifo() const { return (folder / "report").string(); }

    // Blocks for good if no program ever opens the pipe for writing, so callers assert that the
    // start succeeded before reading.
    std::string read_report() const { return read_text(fifo()); }

    // A program that writes its working folder and its arguments, one per
    // line in brackets, into the pipe named by its first argument.
    std::string write_reporter() const {
        const std::string program = (folder / "reporter").string();
        write_text(program,
                   "#!/bin/sh\n"
                   "out=$1; shift\n"
                   "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out\"\n");
        // A newly written file is not executable, and the start needs the execute bit.
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }

    TempFolder folder;
};

TEST_F(DetachedStart, ArgumentsArriveAsGivenInTheChosenFolder) {
    const std::string program = write_reporter();
    fs::create_directory(folder / "work dir");
    const std::string work = (folder / "work dir").string();
    // The script takes the pipe's path off with shift, so the report begins with the argument
    // after it. The $(echo no) text must arrive unexpanded, which shows that no shell interprets
    // the arguments.
    ASSERT_TRUE(os::start_detached({program, fifo(), "a b", "$(echo no)", "q\"uote"}, work));
    EXPECT_EQ(read_report(), work + "\n[a b]\n[$(echo no)]\n[q\"uote]\n");
}

TEST_F(DetachedStart, ShellOpenSplitsTheParametersOfAProgram) {
    const std::string program = write_reporter();
    // The parameters travel as one string, so the pipe's path is quoted in case it contains
    // spaces. The quotes around night well group it into one argument, while ; and | have no
    // special meaning and arrive as plain text.
    const std::string parameters = os::quote_command_line_argument(fifo()) + " -game \"night well\" ;rm x|y";
    ASSERT_TRUE(os::shell_open(program, parameters, folder.path().string()));
    EXPECT_EQ(read_report(), folder.path().string() + "\n[-game]\n[night well]\n[;rm]\n[x|y]\n");
}

TEST_F(DetachedStart, MissingProgramOrFolderIsReported) {
    const std::string program = write_reporter();
    EXPECT_FALSE(os::start_detached({(folder / "missing").string()}, ""));
    // The program is valid here, so the missing working folder alone has to make the start fail.
    EXPECT_FALSE(os::start_detached({program, fifo()}, (folder / "missing").string()));
    EXPECT_FALSE(os::start_detached({}, ""));
}

} // namespace
} // namespace launcher::testing
