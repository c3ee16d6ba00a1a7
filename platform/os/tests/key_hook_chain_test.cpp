// key_hook_chain_test.cpp - the keyboard hook chain on its own: refused
// requests, stale handles, the empty chain, the next hook inside a running
// hook, and the key-message flag bits.
#include "os/key_hook.h"

#include <gtest/gtest.h>

#include <vector>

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

// Hooks that log their runs and pass the message on with a handle of their
// choosing: Windows ignores that handle inside a hook, and so must the chain.
std::vector<char> runs;
os::HHOOK handle_given = nullptr;
os::HHOOK self_b = nullptr;

os::LRESULT hook_a(int code, os::WPARAM w, os::LPARAM l) {
    runs.push_back('a');
    return os::CallNextHookEx(handle_given, code, w, l);
}
os::LRESULT hook_b(int code, os::WPARAM w, os::LPARAM l) {
    runs.push_back('b');
    return os::CallNextHookEx(handle_given, code, w, l);
}
os::LRESULT hook_b_leaves(int code, os::WPARAM w, os::LPARAM l) {
    runs.push_back('B');
    os::UnhookWindowsHookEx(self_b);
    return os::CallNextHookEx(self_b, code, w, l);
}
os::LRESULT last_hook(int, os::WPARAM w, os::LPARAM) {
    runs.push_back('z');
    return static_cast<os::LRESULT>(w);
}

TEST(KeyHookChain, NextHookFollowsTheRunningHookNotTheHandle) {
    os::HHOOK z = os::SetWindowsHookExA(os::WH_KEYBOARD, last_hook, nullptr, 0);
    os::HHOOK a1 = os::SetWindowsHookExA(os::WH_KEYBOARD, hook_a, nullptr, 0);
    os::HHOOK a2 = os::SetWindowsHookExA(os::WH_KEYBOARD, hook_a, nullptr, 0); // the same procedure twice
    os::HHOOK b = os::SetWindowsHookExA(os::WH_KEYBOARD, hook_b, nullptr, 0);
    // Each hook hands on the newest handle (the library keeps only its last
    // one); finding the next hook from it would loop a -> a forever.
    runs.clear();
    handle_given = a2;
    EXPECT_EQ(os::feed_keyboard_hooks(7, 0), 7);
    EXPECT_EQ(runs, (std::vector<char>{'b', 'a', 'a', 'z'}));
    runs.clear();
    handle_given = nullptr; // a null or stale handle does not end the chain either
    EXPECT_EQ(os::feed_keyboard_hooks(8, 0), 8);
    EXPECT_EQ(runs, (std::vector<char>{'b', 'a', 'a', 'z'}));
    for (os::HHOOK h : {b, a2, a1, z})
        EXPECT_EQ(os::UnhookWindowsHookEx(h), 1);
}

TEST(KeyHookChain, HookThatRemovesItselfStillPassesTheMessageOn) {
    os::HHOOK z = os::SetWindowsHookExA(os::WH_KEYBOARD, last_hook, nullptr, 0);
    self_b = os::SetWindowsHookExA(os::WH_KEYBOARD, hook_b_leaves, nullptr, 0);
    runs.clear();
    EXPECT_EQ(os::feed_keyboard_hooks(9, 0), 9);
    EXPECT_EQ(os::feed_keyboard_hooks(9, 0), 9);
    EXPECT_EQ(runs, (std::vector<char>{'B', 'z', 'z'}));
    // The removed handle stays distinct from every later one.
    os::HHOOK later = os::SetWindowsHookExA(os::WH_KEYBOARD, last_hook, nullptr, 0);
    EXPECT_NE(later, self_b);
    EXPECT_EQ(os::UnhookWindowsHookEx(self_b), 0);
    EXPECT_EQ(os::UnhookWindowsHookEx(later), 1);
    EXPECT_EQ(os::UnhookWindowsHookEx(z), 1);
}

TEST(KeyHookChain, FlagBits) {
    EXPECT_FALSE(os::key_flag_set(os::key_message_flags(false, false), os::key_flag_bit_previous_down));
    EXPECT_TRUE(os::key_flag_set(os::key_message_flags(true, false), os::key_flag_bit_previous_down));
    EXPECT_TRUE(os::key_flag_set(os::key_message_flags(false, true), os::key_flag_bit_released));
    EXPECT_FALSE(os::key_flag_set(os::key_message_flags(true, false), os::key_flag_bit_released));
}

} // namespace
