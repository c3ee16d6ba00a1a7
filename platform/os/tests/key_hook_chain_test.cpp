// key_hook_chain_test.cpp - the keyboard hook chain on its own: refused
// requests, stale handles, the empty chain, and the key-message flag bits.
#include "os/key_hook.h"

#include <gtest/gtest.h>

namespace {

os::LRESULT passes_everything_on(int, os::WPARAM, os::LPARAM) { return 0; }

TEST(KeyHookChain, RefusesBadRequestsAndForgetsRemovedHooks) {
    EXPECT_EQ(os::SetWindowsHookExA(13, passes_everything_on, nullptr, 0), nullptr); // not WH_KEYBOARD
    EXPECT_EQ(os::SetWindowsHookExA(os::WH_KEYBOARD, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(os::UnhookWindowsHookEx(nullptr), 0);
    os::HHOOK hook = os::SetWindowsHookExA(os::WH_KEYBOARD, passes_everything_on, nullptr, 0);
    EXPECT_EQ(os::UnhookWindowsHookEx(hook), 1);
    EXPECT_EQ(os::UnhookWindowsHookEx(hook), 0);          // stale handle
    EXPECT_EQ(os::CallNextHookEx(hook, 0, 1, 0), 0);      // stale handle: no next hook
    EXPECT_EQ(os::feed_keyboard_hooks(65, 0), 0);         // empty chain
}

TEST(KeyHookChain, FlagBits) {
    EXPECT_FALSE(os::key_flag_set(os::key_message_flags(false, false), os::key_flag_bit_previous_down));
    EXPECT_TRUE(os::key_flag_set(os::key_message_flags(true, false), os::key_flag_bit_previous_down));
    EXPECT_TRUE(os::key_flag_set(os::key_message_flags(false, true), os::key_flag_bit_released));
    EXPECT_FALSE(os::key_flag_set(os::key_message_flags(true, false), os::key_flag_bit_released));
}

} // namespace
