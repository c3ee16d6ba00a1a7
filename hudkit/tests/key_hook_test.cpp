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
os::LRESULT downstream(int, os::WPARAM wparam, os::LPARAM) {
    passed_on.push_back(wparam);
    return 0;
}

class KeyHook : public ::testing::Test {
protected:
    void SetUp() override {
        passed_on.clear();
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

TEST_F(KeyHook, HeldEscClosesOneWindowAndRepeatsAndReleasesStopAtTheLibrary) {
    viewport.windows_open = 2;
    EXPECT_EQ(press(27), 1);
    EXPECT_EQ(os::feed_keyboard_hooks(27, os::key_message_flags(true, false)), 0); // auto-repeat
    EXPECT_EQ(os::feed_keyboard_hooks(27, os::key_message_flags(true, true)), 0);  // release
    EXPECT_EQ(viewport.windows_open, 1);
    EXPECT_TRUE(passed_on.empty());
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
