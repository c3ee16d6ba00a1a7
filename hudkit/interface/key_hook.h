// key_hook.h - the library's keyboard hook: Esc closes the newest window,
// the numeric keypad types into the keypad menu.
#pragma once

#include "os/key_hook.h"

namespace hudkit {

// The `install_key_hook` operation: installs key_hook_procedure as a
// WH_KEYBOARD hook and keeps the handle (null when installing failed).
os::HHOOK install_key_hook(os::HINSTANCE module);
// The `remove_key_hook` operation: unhooks the kept handle.
os::BOOL remove_key_hook();

// The hook procedure (wparam: virtual-key code, lparam: key-message flags).
// It acts only on first presses with the code HC_ACTION; a handled key
// returns 1, everything else (other codes, auto-repeats, releases, keys it
// does not handle) goes on with CallNextHookEx.
os::LRESULT key_hook_procedure(int code, os::WPARAM wparam, os::LPARAM lparam);

} // namespace hudkit
