// module_error_test.cpp - the Windows loader's error texts: each thread reads
// the text of its own last failure, kept without thread-local storage.
#include "os/module.h"
#include "test_thread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// A path no loader finds; `tag` makes each thread's text its own.
std::string missing(const std::string &tag) { return "C:\\no\\such\\folder\\" + tag + ".dll"; }

std::string fail_and_read(const std::string &tag) {
    EXPECT_EQ(os::module_load(missing(tag).c_str()), nullptr);
    return os::module_error();
}

TEST(ModuleError, AFailureNamesThePathAndTheNextCallClearsIt) {
    const std::string text = fail_and_read("first");
    EXPECT_EQ(text.rfind(missing("first") + ": ", 0), 0u) << text;
    EXPECT_NE(text.find("(error "), std::string::npos) << text;
    os::Module *kernel = os::module_load("kernel32.dll");
    ASSERT_NE(kernel, nullptr) << os::module_error();
    EXPECT_STREQ(os::module_error(), "");
    EXPECT_EQ(os::module_symbol(kernel, "NoSuchExportAnywhere"), nullptr);
    EXPECT_EQ(std::string(os::module_error()).rfind("NoSuchExportAnywhere: ", 0), 0u) << os::module_error();
    os::module_free(kernel);
}

TEST(ModuleError, EachThreadReadsItsOwnFailure) {
    const std::string mine = fail_and_read("main");
    std::string other, quiet = "unset";
    std::thread failing([&] { other = fail_and_read("other"); });
    os_test::join(failing);
    std::thread reading([&] { quiet = os::module_error(); });
    os_test::join(reading);
    EXPECT_EQ(other.rfind(missing("other"), 0), 0u) << other;
    EXPECT_EQ(quiet, "") << "a thread that never failed";
    EXPECT_EQ(std::string(os::module_error()), mine);
}

TEST(ModuleError, MoreThreadsThanSlotsStillReadTheirOwnTexts) {
    // Threads that failed keep their slots; past the table's size, later
    // threads take slots over. None may read another thread's text.
    fail_and_read("main");
    for (int round = 0; round < 80; ++round) {
        std::string text;
        const std::string tag = "thread" + std::to_string(round);
        std::thread failing([&] { text = fail_and_read(tag); });
        os_test::join(failing);
        ASSERT_EQ(text.rfind(missing(tag), 0), 0u) << text;
    }
    const std::string now = os::module_error();
    EXPECT_TRUE(now.empty() || now.rfind(missing("main"), 0) == 0) << now;
}

} // namespace
