// key_hook.h - the keyboard hook chain: stand-ins for SetWindowsHookExA,
// CallNextHookEx and UnhookWindowsHookEx, with the Windows types they use.
//
// One chain per process, shared by the host and every plug-in (this file is
// built as its own shared library, nw_keyhook, for that reason: a static copy
// in each module would give each its own chain).
//
// Call order: a plug-in installs its procedure with SetWindowsHookExA
// (WH_KEYBOARD only); the host passes each keyboard message of its window
// through feed_keyboard_hooks; the newest hook runs first and either handles
// the message (returns nonzero: the message is discarded) or hands it on with
// CallNextHookEx. UnhookWindowsHookEx removes a hook. Hooks may be installed
// and removed from any thread; procedures run on the thread that feeds.
#pragma once

#include <cstdint>

// On Windows the chain lives in nw_keyhook.dll, which alone exports it
// (NW_KEYHOOK_BUILD); everyone else imports it.
#if defined(_WIN32)
#if defined(NW_KEYHOOK_BUILD)
#define NW_KEYHOOK_API __declspec(dllexport)
#else
#define NW_KEYHOOK_API __declspec(dllimport)
#endif
#else
#define NW_KEYHOOK_API __attribute__((visibility("default")))
#endif

namespace os {

struct KeyHookRecord;
using HHOOK = KeyHookRecord *;
using HINSTANCE = void *;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using DWORD = uint32_t;
using BOOL = int;
using HOOKPROC = LRESULT (*)(int code, WPARAM wparam, LPARAM lparam);

inline constexpr int WH_KEYBOARD = 2;
inline constexpr int HC_ACTION = 0;
inline constexpr int HC_NOREMOVE = 3; // the message is only looked at (PeekMessage without PM_REMOVE)

// Key-message flags (lparam) of a WH_KEYBOARD hook.
inline constexpr int key_flag_bit_previous_down = 30; // auto-repeat: the key was already down
inline constexpr int key_flag_bit_released = 31;      // the key is being released

// The lparam of a key message with a repeat count of 1.
NW_KEYHOOK_API LPARAM key_message_flags(bool was_down, bool released);
NW_KEYHOOK_API bool key_flag_set(LPARAM flags, int bit);

// Installs `proc` at the head of the chain. Only WH_KEYBOARD is supported;
// another type or a null procedure fails with a null handle. `module` and
// `thread_id` are accepted and not used (there is one chain).
NW_KEYHOOK_API HHOOK SetWindowsHookExA(int id_hook, HOOKPROC proc, HINSTANCE module, DWORD thread_id);
// Inside a hook procedure: runs the next hook of the message's chain (as it
// stood when the message was fed, less hooks removed since), whatever `hook`
// is; 0 at the end of the chain. Called outside any procedure, it runs the
// hook after `hook`, and gives 0 when `hook` is null or no longer installed.
NW_KEYHOOK_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);
// Removes the hook: 1 when it was installed, 0 otherwise (null included).
NW_KEYHOOK_API BOOL UnhookWindowsHookEx(HHOOK hook);

// The host side: one keyboard message of its window through the chain.
// Nonzero means a hook handled it and the window must not see it.
NW_KEYHOOK_API LRESULT feed_keyboard_hooks(WPARAM virtual_key, LPARAM flags);

} // namespace os
