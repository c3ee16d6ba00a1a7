// key_hook.cpp - the keyboard hook procedure and its installation.
#include "key_hook.h"

#include "viewport_link.h"

namespace hudkit {

namespace {

// Windows virtual-key codes the hook acts on.
constexpr os::WPARAM vk_escape = 27;
constexpr os::WPARAM vk_numpad0 = 96;
constexpr os::WPARAM vk_numpad9 = 105;
constexpr os::WPARAM vk_multiply = 106; // the keypad's '*'

os::HHOOK hook_handle = nullptr;

bool handle_key(os::WPARAM key) {
    ViewportLink *link = viewport_link();
    if (!link)
        return false;
    if (key == vk_escape)
        return link->close_top_window();
    if (key >= vk_numpad0 && key <= vk_numpad9)
        return link->keypad_press(static_cast<char>('0' + (key - vk_numpad0)));
    if (key == vk_multiply)
        return link->keypad_press('*');
    return false;
}

} // namespace

os::HHOOK install_key_hook(os::HINSTANCE module) {
    hook_handle = os::SetWindowsHookExA(os::WH_KEYBOARD, key_hook_procedure, module, 0);
    return hook_handle;
}

os::BOOL remove_key_hook() { return os::UnhookWindowsHookEx(hook_handle); }

// Only HC_ACTION is a message being taken from the queue: a negative code
// must go down the chain untouched, and HC_NOREMOVE is a look at a message
// that will come again with HC_ACTION (acting on both would press a key
// twice). Auto-repeats and releases are not acted on either. Whatever is not
// swallowed goes on to the other hooks of the process.
os::LRESULT key_hook_procedure(int code, os::WPARAM wparam, os::LPARAM lparam) {
    const bool act = code == os::HC_ACTION && !os::key_flag_set(lparam, os::key_flag_bit_previous_down) &&
                     !os::key_flag_set(lparam, os::key_flag_bit_released);
    if (act && handle_key(wparam))
        return 1;
    return os::CallNextHookEx(hook_handle, code, wparam, lparam);
}

} // namespace hudkit
