// system_dir_test.cpp - the platform's system directory: the answer sizes of
// the Windows call and the refusal of anything but an absolute path.
#include "os/system_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(SystemDirectory, AnswersLengthWhenItFitsAndNeededSizeWhenNot) {
    const std::string dir = "/opt/system";
    ASSERT_TRUE(os::set_system_directory(dir.c_str()));
    char exact[12]; // the directory and its terminator, nothing more
    EXPECT_EQ(os::system_directory(exact, sizeof exact), dir.size());
    EXPECT_STREQ(exact, dir.c_str());

    char small[11];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(os::system_directory(small, sizeof small), dir.size() + 1);
    EXPECT_EQ(std::string(small, sizeof small), std::string(sizeof small, 'x')) << "written although too small";
    EXPECT_EQ(os::system_directory(nullptr, 0), dir.size() + 1);
}

TEST(SystemDirectory, OnlyAbsolutePathsAreAccepted) {
    ASSERT_TRUE(os::set_system_directory("/kept"));
    for (const char *bad : {static_cast<const char *>(nullptr), "", "relative", "./here"})
        EXPECT_FALSE(os::set_system_directory(bad)) << (bad ? bad : "null");
    char buffer[16];
    EXPECT_EQ(os::system_directory(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "/kept");
}

TEST(SystemDirectory, UnknownWhenUnsetOrNotAbsolute) {
    char buffer[16];
    os::clear_system_directory();
    EXPECT_EQ(os::system_directory(buffer, sizeof buffer), 0u);
    setenv(os::system_directory_variable, "not/absolute", 1);
    EXPECT_EQ(os::system_directory(buffer, sizeof buffer), 0u);
}

} // namespace
