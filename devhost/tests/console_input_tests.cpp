// console_input_tests.cpp - the operator's console on standard input: lines
// from a pipe, the line editor on a pseudo-terminal, and the dev host
// program that runs what is typed at the next frame while the level runs.
//
// Nothing here waits for a time: each case reads until the text it expects
// has come, or the program has ended.
#include "console.h"
#include "console_input.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::duration<float> no_wait{0.0f};

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    void write_all(const std::string &text) {
        for (size_t done = 0; done < text.size();) {
            ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<size_t>(n);
        }
    }
    void close_writer() {
        ::close(fds[1]);
        fds[1] = -1;
    }
};

// Serves until the input has ended; the pipe's writer is closed first, so
// each serve() finds bytes or the end.
void serve_to_end(devhost::ConsoleInput &input) {
    while (!input.ended())
        input.serve(no_wait);
}

// A bare console with the one command and the variable the cases use.
class ConsoleInputPipe : public ::testing::Test {
protected:
    void SetUp() override {
        console.set_echo(false);
        console.add_command("echo", [this](const std::vector<std::string> &words) {
            console.printf("%s\n", words.size() > 1 ? words[1].c_str() : "");
        });
        console.cvar_set("ms_script_budget_ms", "5000");
    }
    devhost::Console console;
};

TEST_F(ConsoleInputPipe, LinesJoinTheQueueAsTheOperatorsAndTheEndQuits) {
    Pipe pipe;
    devhost::ConsoleInput input(console, pipe.fds[0], false);
    // Across reads a line may come in pieces; the last one has no line end.
    pipe.write_all("echo one\nms_script_budget_ms 77\necho t");
    input.serve(no_wait);
    EXPECT_EQ(console.queued_lines(), 2u) << "a line without its end is not queued yet";
    pipe.write_all("wo\n\necho three");
    pipe.close_writer();
    serve_to_end(input);
    EXPECT_FALSE(input.quit_requested()) << "lines run at the next frame, not as they are read";
    console.run_queue();
    EXPECT_EQ(console.log(), "one\ntwo\nthree\n");
    EXPECT_EQ(console.cvar_string("ms_script_budget_ms"), "77") << "a typed line is the operator's";
    EXPECT_TRUE(input.quit_requested());
}

// Lines typed at a Windows console or written by a Windows editor end in
// "\r\n": the carriage return is part of the line end, not of the last
// word, also on the last line of the input.
TEST_F(ConsoleInputPipe, CarriageReturnLineEndsAreLineEnds) {
    Pipe pipe;
    devhost::ConsoleInput input(console, pipe.fds[0], false);
    pipe.write_all("echo one\r\nms_script_budget_ms 77\r\n\r\necho two\r");
    pipe.close_writer();
    serve_to_end(input);
    console.run_queue();
    EXPECT_EQ(console.log(), "one\ntwo\n");
    EXPECT_EQ(console.cvar_string("ms_script_budget_ms"), "77");
}

TEST_F(ConsoleInputPipe, AnOverlongLineIsRefusedWhole) {
    Pipe pipe;
    devhost::ConsoleInput input(console, pipe.fds[0], false);
    pipe.write_all("echo before\n");
    input.serve(no_wait);
    // Written in pieces as the pipe takes them, read as they come.
    std::string long_line = "echo " + std::string(devhost::ConsoleInput::max_line + 10, 'x') + "\n";
    for (size_t at = 0; at < long_line.size(); at += 4096) {
        pipe.write_all(long_line.substr(at, 4096));
        input.serve(no_wait);
    }
    pipe.write_all("echo after\n");
    pipe.close_writer();
    serve_to_end(input);
    console.run_queue();
    EXPECT_NE(console.log().find("devhost: a console line of over 65536 bytes was refused\n"), std::string::npos);
    EXPECT_NE(console.log().find("before\n"), std::string::npos);
    EXPECT_NE(console.log().find("after\n"), std::string::npos);
    EXPECT_EQ(console.log().find("xxxx"), std::string::npos) << "no piece of the long line runs";
}

class ConsoleProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "scripts");
        // A timer the level keeps running, and a function a typed line calls.
        std::ofstream(root / "scripts" / "level.lua", std::ios::binary)
            << "ticks = 0\n"
               "function Tick() ticks = ticks + 1; CallFunction('Tick', 0.01) end\n"
               "function Ticking() ConPrint('ticking: ' .. tostring(ticks > 0) .. '\\n') end\n"
               "CallFunction('Tick', 0.01)\n";
    }

    std::string devhost_command() const {
        return (fs::path(NW_BINARY_DIR) / "devhost" / "devhost").string() + " --game " + root.string() +
               " --plugins " NW_PLUGIN_DIR " --map level --watch --tick 0.01 --frames 100000000";
    }

    os_test::TempFolder temp;
    fs::path root = temp.path();
};

// --console with a pipe: the lines run while the level runs, in order, and
// the end of the input ends the run with the level's status.
TEST_F(ConsoleProgram, APipedConsoleRunsItsLinesWhileTheLevelRuns) {
    const std::string command = "printf 'wait 3\\ncall Ticking\\nhelp call\\nscript_help ConPrint\\nfire nobody\\n' | " +
                                devhost_command() + " --console 2>&1";
    FILE *program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, program)) > 0;)
        out.append(buffer, n);
    int status = pclose(program);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const char *in_order[] = {
        "ticking: true\n",
        "call <function>: calls a global function of the level's script\n",
        "ConPrint",
        "devhost: fire: no entity is named \"nobody\"\n",
        "server frames run",
    };
    size_t at = 0;
    for (const char *text : in_order) {
        size_t found = out.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << out;
        at = found;
    }
}

// On a terminal the console opens by itself, with the line editor: Tab
// completes a command's name, the up arrow brings the last line back, and
// Ctrl-D ends the run.
TEST_F(ConsoleProgram, ATerminalGetsTheLineEditor) {
    const std::string command = devhost_command();
    int terminal = -1;
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    std::string out;
    // Reads until `text` has come after `from`; false when the program ended first.
    auto read_until = [&](const std::string &text, size_t from) {
        char buffer[4096];
        while (out.find(text, from) == std::string::npos) {
            ssize_t n = ::read(terminal, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            out.append(buffer, static_cast<size_t>(n));
        }
        return true;
    };
    auto type = [&](const std::string &keys) {
        ASSERT_EQ(::write(terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    };
    const std::string answer = "call <function>: calls a global function of the level's script";
    bool ok = read_until("] ", 0); // the prompt: the editor is ready
    EXPECT_TRUE(ok) << out;
    if (ok) {
        type("help cal\t\r");
        ok = read_until(answer, 0);
        EXPECT_TRUE(ok) << "Tab completes \"cal\" to \"call\"\n" << out;
    }
    if (ok) {
        size_t first = out.find(answer);
        type("\x1b[A\r"); // the line before, again
        ok = read_until(answer, first + 1);
        EXPECT_TRUE(ok) << "the history brings the line back\n" << out;
    }
    type("\x04"); // Ctrl-D on an empty line: the end of the input
    read_until("server frames run", 0);
    int status = 0;
    if (!ok)
        ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(terminal);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("server frames run"), std::string::npos) << out;
}

} // namespace
