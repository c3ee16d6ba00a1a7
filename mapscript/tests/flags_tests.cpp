// flags_tests.cpp - the game flags store, the script functions of the table
// `flags` and the host's VM_GetFlag.
#include "fake_host.h"
#include "gameflags/flag_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Flags : public VmTest {
protected:
    void SetUp() override {
        VmTest::SetUp();
        ASSERT_EQ(load("x = 0\n"), 1);
    }

    // Runs `code`; an assert in it fails the test through the console.
    void run(const std::string &code) {
        clear();
        ASSERT_EQ(VM_Execute(0, code.c_str()), 1);
        EXPECT_EQ(host.console, "") << code;
    }
};

TEST_F(Flags, SetKeepsTheExpirationOnlyWhenTheArgumentIsNegative) {
    run("flags.SetBool('a', true, 3) flags.SetBool('a', false)\n"
        "assert(flags.GetExpiration('a') == 3 and flags.GetInteger('a') == 0)\n"
        "flags.SetBool('a', false, 0) assert(flags.GetExpiration('a') == 0)\n"
        "flags.SetInteger('b', 1, -4) assert(flags.GetExpiration('b') == 0)\n"
        "flags.SetInteger('c', 5) assert(flags.GetBool('c') and flags.GetInteger('c') == 5)\n"
        "flags.SetInteger('c', 6, 9) flags.SetInteger('c', 7)\n"
        "assert(flags.GetExpiration('c') == 9 and flags.GetInteger('c') == 7)");
    EXPECT_EQ(flag_count(), 3);
}

TEST_F(Flags, GetBoolIsSignedAndUnknownNamesReadAsZeroWithoutBeingMade) {
    run("flags.SetInteger('two', 2) flags.SetInteger('minus', -1)\n"
        "assert(flags.GetBool('two') == true and flags.GetBool('minus') == false)\n"
        "assert(flags.GetInteger('none') == 0 and flags.GetExpiration('none') == 0)\n"
        "assert(flags.GetBool('none') == false)");
    EXPECT_EQ(flag_count(), 2);
    EXPECT_EQ(flag_index("none"), -1);
    EXPECT_EQ(VM_GetFlag("two"), 2);
    EXPECT_EQ(VM_GetFlag("none"), 0);
    EXPECT_EQ(VM_GetFlag(nullptr), 0);
}

TEST_F(Flags, RemoveExpiredTakesFlagsFromOneUpToItsArgument) {
    struct Case {
        int n;
        int removed;
        const char *left; // names still set, newest first
    } cases[] = {{3, 2, "e5 e0"}, {0, 0, "e5 e3 e2 e0"}, {-1, 0, "e5 e3 e2 e0"}, {5, 3, "e0"}};
    for (const Case &c : cases) {
        flag_clear();
        run("for _, e in ipairs({0, 2, 3, 5}) do flags.SetInteger('e' .. e, 1, e) end\n"
            "removed = flags.RemoveExpired(" + std::to_string(c.n) + ")");
        run("assert(removed == " + std::to_string(c.removed) + ", removed)");
        std::string left;
        flag_for_each([&left](const game_flag &flag) { left += (left.empty() ? "" : " ") + std::string(flag.name); });
        EXPECT_EQ(left, c.left) << c.n;
    }
}

TEST_F(Flags, NamesAgreeingOnTheirFirst63CharactersAreOneFlag) {
    std::string base(63, 'n');
    run("flags.SetInteger('" + base + "x', 1) flags.SetInteger('" + base + "y', 2)");
    EXPECT_EQ(flag_count(), 1);
    EXPECT_EQ(flag_value(base.c_str()), 2);
    EXPECT_EQ(std::string(flag_at(0)->name), base);
    EXPECT_EQ(flag_value((base.substr(0, 62) + "N").c_str()), 0) << "case matters";
}

TEST_F(Flags, NewFlagsGoToTheHeadAndRemoveTakesOne) {
    flag_set("old", 1, 0);
    flag_set("new", 2, 0);
    EXPECT_EQ(flag_index("new"), 0);
    EXPECT_EQ(flag_index("old"), 1);
    flag_remove("new");
    flag_remove("not there");
    EXPECT_EQ(flag_index("old"), 0);
    EXPECT_EQ(flag_count(), 1);
}

TEST_F(Flags, WrongArgumentsAreLuaErrorsAndNeverReachTheStore) {
    const char *calls[] = {"flags.SetBool(nil, true)", "flags.GetInteger(nil)", "flags.SetBool('a', 1)",
                           "flags.GetBool()", "flags.SetInteger(5, 1)"};
    for (const char *call : calls) {
        clear();
        ASSERT_EQ(VM_Execute(0, call), 1);
        EXPECT_NE(host.console.find("*** VM ERROR: "), std::string::npos) << call;
        EXPECT_EQ(host.commands.size(), 1u) << call << ": a script error is fatal";
    }
    EXPECT_EQ(flag_count(), 0);
}

TEST_F(Flags, LoadingAnotherScriptKeepsTheFlags) {
    run("flags.SetBool('kept', true, 2)");
    ASSERT_EQ(load("y = 1\n", "other"), 1);
    EXPECT_EQ(VM_GetFlag("kept"), 1);
    EXPECT_EQ(flag_expiration("kept"), 2);
}

} // namespace
