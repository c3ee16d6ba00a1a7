// exit_tests.cpp - the library at process exit: threads still allocating
// while the library's teardown runs keep working (see exit_probe.cpp).
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

TEST(CorekitExit, ThreadStillAllocatingDuringTeardownKeepsWorking) {
    char *argv[] = {const_cast<char *>(COREKIT_EXIT_PROBE), const_cast<char *>(COREKIT_LIBRARY_FILE), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
