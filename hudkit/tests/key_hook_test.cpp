// The library's keyboard hook procedure in the chain: its repeat and release
// bits, Esc, the keypad keys and pass-through.
#include "interface/key_hook.h"
#include "os/key_hook.h"

#include "fake_viewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A hook installed before the library's, so it runs after it in the chain:
// it sees exactly what the library passes on.
std::vector<os::WPARAM> passed_on;
std::vector<int> passed_codes;
os::LRESULT downstream(int code, os::WPARAM wparam, os::LPARAM) {
    passed_on.push_back(wparam);
    passed_codes.push_back(code);
    return 0;
}

class KeyHook : public ::testing::Test {
protected:
    void SetUp() override {
        passed_on.clear();
        passed_codes.clear();
        below = os::SetWindowsHookExA(os::WH_KEYBOARD, downstream, nullptr, 0);
        ASSERT_NE(below, nullptr);
        ASSERT_NE(hudkit::install_key_hook(nullptr), nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(hudkit::remove_key_hook(), 1);
        EXPECT_EQ(os::UnhookWindowsHookEx(below), 1);
    }
    static os::LRESULT press(os::WPARAM key) { return os::feed_keyboard_hooks(key, os::key_message_flags(false, false)); }

    os::HHOOK below = nullptr;
    FakeViewport viewport;
};

TEST_F(KeyHook, HeldEscClosesOneWindowAndRepeatsAndReleasesGoOnToTheOtherHooks) {
    viewport.windows_open = 2;
    EXPECT_EQ(press(27), 1);
    EXPECT_EQ(os::feed_keyboard_hooks(27, os::key_message_flags(true, false)), 0); // auto-repeat
    EXPECT_EQ(os::feed_keyboard_hooks(27, os::key_message_flags(true, true)), 0);  // release
    EXPECT_EQ(viewport.windows_open, 1);
    EXPECT_EQ(passed_on, (std::vector<os::WPARAM>{27, 27}));
}

// Only HC_ACTION acts: a message looked at first (HC_NOREMOVE) and then
// taken (HC_ACTION) types one digit, and negative codes pass untouched. The
// procedure is called as the system calls it, one code at a time.
TEST_F(KeyHook, OnlyTheActionCodeActsAndEveryOtherCodeIsPassedOn) {
    viewport.keypad_visible = true;
    viewport.windows_open = 1;
    const os::LPARAM down = os::key_message_flags(false, false);
    struct Case {
        int code;
        os::WPARAM key;
        os::LRESULT result;
    } cases[] = {
        {os::HC_NOREMOVE, 96 + 7, 0}, {os::HC_ACTION, 96 + 7, 1}, {-1, 96 + 8, 0},
        {os::HC_NOREMOVE, 27, 0},     {-5, 27, 0},                {os::HC_ACTION, 27, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hudkit::key_hook_procedure(c.code, c.key, down), c.result) << c.code << " " << c.key;
    EXPECT_EQ(viewport.typed, "7");
    EXPECT_EQ(viewport.windows_open, 0);
    EXPECT_EQ(passed_on, (std::vector<os::WPARAM>{96 + 7, 96 + 8, 27, 27}));
    EXPECT_EQ(passed_codes, (std::vector<int>{os::HC_NOREMOVE, -1, os::HC_NOREMOVE, -5}));
}

TEST_F(KeyHook, EscWithoutAWindowIsPassedOn) {
    EXPECT_EQ(press(27), 0);
    EXPECT_EQ(passed_on, std::vector<os::WPARAM>{27});
}

TEST_F(KeyHook, KeypadKeysTypeIntoAVisibleKeypadOnly) {
    viewport.keypad_visible = true;
    EXPECT_EQ(press(96 + 5), 1);
    EXPECT_EQ(press(96), 1);
    EXPECT_EQ(press(106), 1);
    EXPECT_EQ(viewport.typed, "50*");
    EXPECT_EQ(press(107), 0); // keypad add: not handled
    viewport.keypad_visible = false;
    EXPECT_EQ(press(96 + 5), 0);
    EXPECT_EQ(viewport.typed, "50*");
    EXPECT_EQ(passed_on, (std::vector<os::WPARAM>{107, 101}));
}

TEST_F(KeyHook, OtherKeysAndKeysWithoutViewportArePassedOn) {
    EXPECT_EQ(press('A'), 0);
    hudkit::set_viewport_link(nullptr);
    EXPECT_EQ(press(27), 0);
    EXPECT_EQ(press(96 + 1), 0);
    EXPECT_EQ(passed_on, (std::vector<os::WPARAM>{'A', 27, 97}));
}

TEST(KeyHookInstalledTwice, PassesEachMessageOnOnceThroughBothEntries) {
    // The host may install the hook again (a reconnect); the library then
    // keeps only the newer handle, and both entries run the same procedure.
    passed_on.clear();
    os::HHOOK below = os::SetWindowsHookExA(os::WH_KEYBOARD, downstream, nullptr, 0);
    os::HHOOK first = hudkit::install_key_hook(nullptr);
    ASSERT_NE(hudkit::install_key_hook(nullptr), nullptr);
    EXPECT_EQ(os::feed_keyboard_hooks('A', os::key_message_flags(false, false)), 0);
    EXPECT_EQ(passed_on, std::vector<os::WPARAM>{'A'});
    EXPECT_EQ(hudkit::remove_key_hook(), 1);
    EXPECT_EQ(os::UnhookWindowsHookEx(first), 1);
    EXPECT_EQ(os::UnhookWindowsHookEx(below), 1);
}

} // namespace
