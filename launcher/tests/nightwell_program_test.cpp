// nightwell_program_test.cpp - the built nightwell program on a real
// installation in a temporary folder: a stored first run makes it start the
// engine at once, without a window, through the real files, settings store
// and process start.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// Only a guard against hanging the suite when the engine never starts; the
// engine normally reports within milliseconds.
constexpr int report_guard_ms = 60 * 1000;

// Reads the pipe until its writer closes it; "" when nobody wrote in time.
std::string read_fifo(const std::string &path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[512];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, report_guard_ms) <= 0)
            break;
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EAGAIN)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// The launcher starts Qt: under the address sanitizer it needs the same
// runtime option as the window tests (see sanitizer_options.cpp).
std::string sanitizer_options() {
    const char *given = std::getenv("ASAN_OPTIONS");
    std::string options = given && *given ? std::string(given) + ":" : std::string();
    return "ASAN_OPTIONS=" + options + "intercept_tls_get_addr=0";
}

// Runs `arguments` in `folder` with `extra_environment` added before the
// inherited environment, so that its entries win; the exit code.
int run_program(const std::vector<std::string> &arguments, const fs::path &folder,
                const std::vector<std::string> &extra_environment) {
    std::vector<std::string> environment = extra_environment;
    for (char **entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    std::vector<char *> argv, envp;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
    fs::current_path(previous);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NightwellProgram, StoredFirstRunStartsTheEngineWithoutAWindow) {
    TempFolder root;
    const fs::path engine = root / "engine";
    const fs::path mod = engine / "mods" / "nightwell";
    const fs::path launcher = mod / "nightwell";
    const fs::path report = root / "report";
    fs::create_directories(mod);
    fs::create_directories(root / "work");
    fs::copy_file(NIGHTWELL_PROGRAM, launcher);
    write_text(mod / "nightdrv.dll", "SHIM");
    write_text(engine / "hl",
               "#!/bin/sh\n"
               "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$NW_TEST_REPORT\"\n");
    fs::permissions(engine / "hl", fs::perms::owner_all);
    write_text(root / "config" / "Brassmoor" / "Nightwell.ini", "[Settings]\nNotFirstRun=1\n");
    ASSERT_EQ(::mkfifo(report.c_str(), 0600), 0);

    int exit_code = run_program({launcher.string(), "two words"}, root / "work",
                                {"XDG_CONFIG_HOME=" + (root / "config").string(), "NW_TEST_REPORT=" + report.string(),
                                 "QT_QPA_PLATFORM=offscreen", sanitizer_options()});
    ASSERT_EQ(exit_code, 0);

    EXPECT_EQ(read_fifo(report.string()), fs::canonical(engine).string() +
                                              "\n[-gl]\n[-32bpp]\n[-game]\n[nightwell]\n[" + launcher.string() +
                                              "]\n[two words]\n");
    EXPECT_EQ(read_text(engine / "opengl32.dll"), "SHIM");
    EXPECT_TRUE(fs::exists(mod / "running.ini"));
    EXPECT_FALSE(fs::exists(root / "work" / "gfx.cfg"));
    std::string settings = read_text(root / "config" / "Brassmoor" / "Nightwell.ini");
    EXPECT_NE(settings.find("NotFirstRun=1"), std::string::npos);
    EXPECT_EQ(settings.find("Setting1"), std::string::npos);
}

} // namespace
} // namespace launcher::testing
