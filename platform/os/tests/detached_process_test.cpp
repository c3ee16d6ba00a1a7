// detached_process_test.cpp - detached program starts, directly and through
// the shell's "open": arguments, working folder and reported failures.
#include "os/command_line.h"
#include "os/detached_process.h"
#include "os/shell_open.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace os_test {
namespace {

namespace fs = std::filesystem;

// A started program reports through a named pipe: reading it blocks until the
// program has written and closed it, so no waiting on the clock is needed.
class DetachedStart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(fifo().c_str(), 0600), 0); }

    std::string fifo() const { return (folder / "report").string(); }

    std::string read_report() const { return read_text(fifo()); }

    // A program that writes its working folder and its arguments, one per
    // line in brackets, into the pipe named by its first argument.
    std::string write_reporter() const {
        const std::string program = (folder / "reporter").string();
        write_text(program,
                   "#!/bin/sh\n"
                   "out=$1; shift\n"
                   "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out\"\n");
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }

    TempFolder folder;
};

TEST_F(DetachedStart, ArgumentsArriveAsGivenInTheChosenFolder) {
    const std::string program = write_reporter();
    fs::create_directory(folder / "work dir");
    const std::string work = (folder / "work dir").string();
    ASSERT_TRUE(os::start_detached({program, fifo(), "a b", "$(echo no)", "q\"uote"}, work));
    EXPECT_EQ(read_report(), work + "\n[a b]\n[$(echo no)]\n[q\"uote]\n");
}

TEST_F(DetachedStart, ShellOpenSplitsTheParametersOfAProgram) {
    const std::string program = write_reporter();
    const std::string parameters = os::quote_command_line_argument(fifo()) + " -game \"night well\" ;rm x|y";
    ASSERT_TRUE(os::shell_open(program, parameters, folder.path().string()));
    EXPECT_EQ(read_report(), folder.path().string() + "\n[-game]\n[night well]\n[;rm]\n[x|y]\n");
}

// Running a program never falls back to a document opener: a file that
// cannot be run is a failed start. A stand-in desktop handler first in PATH
// makes sure such a fallback would have been able to start.
TEST_F(DetachedStart, RunProgramRunsProgramsOnly) {
    const std::string program = write_reporter();
    ASSERT_TRUE(os::run_program(program, os::quote_command_line_argument(fifo()) + " -gl \"a b\"", ""));
    EXPECT_EQ(read_report(), fs::current_path().string() + "\n[-gl]\n[a b]\n");

    const fs::path handlers = folder / "handlers";
    fs::create_directory(handlers);
    write_text(handlers / os::desktop_open_program, "#!/bin/sh\nexit 0\n");
    fs::permissions(handlers / os::desktop_open_program, fs::perms::owner_all);
    const std::string document = (folder / "engine").string();
    write_text(document, "not runnable");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (handlers.string() + ":" + path).c_str(), 1);
    EXPECT_FALSE(os::run_program(document, "-gl", ""));
    EXPECT_FALSE(os::run_program((folder / "missing").string(), "", ""));
    EXPECT_FALSE(os::run_program(folder.path().string(), "", ""));
    ::setenv("PATH", path.c_str(), 1);
}

TEST_F(DetachedStart, MissingProgramOrFolderIsReported) {
    const std::string program = write_reporter();
    EXPECT_FALSE(os::start_detached({(folder / "missing").string()}, ""));
    EXPECT_FALSE(os::start_detached({program, fifo()}, (folder / "missing").string()));
    EXPECT_FALSE(os::start_detached({}, ""));
}

} // namespace
} // namespace os_test
