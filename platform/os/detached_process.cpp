// detached_process.cpp - double fork, new session, exec, with the exec
// failure reported back over a close-on-exec pipe.
#include "os/detached_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace os {

namespace {
// Exit code of the go-between child when it could not fork the program.
constexpr int fork_failed_exit = 1;
// Exit code of the program's process when exec or chdir failed.
constexpr int exec_failed_exit = 127;
// Descriptors from here on belong to the starter, not to the new program.
constexpr unsigned first_inherited_extra_fd = 3;

std::string absolute_if_relative(const std::string &program) {
    if (program.find('/') == std::string::npos || program.front() == '/')
        return program;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(program, error);
    return error ? program : full.string();
}

// Only async-signal-safe calls from here: the starter may have threads.
[[noreturn]] void report_and_exit(int report_fd, int exit_code) {
    int error = errno;
    ssize_t ignored = ::write(report_fd, &error, sizeof error);
    (void)ignored;
    ::_exit(exit_code);
}

// Gives the program a clean slate: default signal handling and mask, and
// none of the starter's descriptors but the report pipe, which closes itself
// on exec.
void reset_process_state(int report_fd) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    unsigned keep = static_cast<unsigned>(report_fd);
    if (keep > first_inherited_extra_fd)
        ::close_range(first_inherited_extra_fd, keep - 1, 0);
    ::close_range(keep + 1, ~0U, 0);
}

[[noreturn]] void become_program(const char *program, char *const argv[], const char *directory,
                                 int report_fd) {
    reset_process_state(report_fd);
    if (*directory && ::chdir(directory) != 0)
        report_and_exit(report_fd, exec_failed_exit);
    ::execvp(program, argv);
    report_and_exit(report_fd, exec_failed_exit);
}

// The go-between: leaves the starter's session and forks the program, then
// ends at once so that the program is re-parented and never a zombie of ours.
[[noreturn]] void go_between(const char *program, char *const argv[], const char *directory,
                             int report_fd) {
    ::setsid();
    pid_t pid = ::fork();
    if (pid == 0)
        become_program(program, argv, directory, report_fd);
    if (pid < 0)
        report_and_exit(report_fd, fork_failed_exit);
    ::_exit(0);
}

bool go_between_succeeded(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True when nothing came down the pipe: it closed on a successful exec.
bool no_failure_reported(int read_fd) {
    int error = 0;
    for (;;) {
        ssize_t got = ::read(read_fd, &error, sizeof error);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 0;
    }
}
} // namespace

bool start_detached(const std::vector<std::string> &arguments, const std::string &directory) {
    if (arguments.empty() || arguments.front().empty())
        return false;
    const std::string program = absolute_if_relative(arguments.front());
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        go_between(program.c_str(), argv.data(), directory.c_str(), report[1]);
    }
    ::close(report[1]);
    bool started = pid > 0 && go_between_succeeded(pid) && no_failure_reported(report[0]);
    ::close(report[0]);
    return started;
}

} // namespace os
