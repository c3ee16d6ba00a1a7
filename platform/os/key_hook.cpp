// key_hook.cpp - the process-wide keyboard hook chain.
//
// The lock guards the chain only; it is never held while a hook procedure
// runs, because procedures call CallNextHookEx (and may unhook) themselves.
#include "os/key_hook.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace os {

struct KeyHookRecord {
    HOOKPROC proc;
};

namespace {

struct Chain {
    std::mutex mutex;
    std::vector<std::unique_ptr<KeyHookRecord>> hooks; // newest first
};

Chain &chain() {
    static Chain instance;
    return instance;
}

// Index of `hook` in the chain, or the chain's size when it is not there.
// Handles are compared, never dereferenced, so a stale one is harmless.
size_t find(const Chain &c, HHOOK hook) {
    auto it = std::find_if(c.hooks.begin(), c.hooks.end(), [hook](const auto &h) { return h.get() == hook; });
    return static_cast<size_t>(it - c.hooks.begin());
}

} // namespace

LPARAM key_message_flags(bool was_down, bool released) {
    uint32_t flags = 1; // repeat count
    if (was_down)
        flags |= uint32_t{1} << key_flag_bit_previous_down;
    if (released)
        flags |= uint32_t{1} << key_flag_bit_released;
    // The 32 flag bits as LPARAM: on 32 bits bit 31 becomes the sign bit, on
    // 64 bits the value stays positive.
    return static_cast<LPARAM>(flags);
}

bool key_flag_set(LPARAM flags, int bit) { return ((static_cast<uint32_t>(flags) >> bit) & 1u) != 0; }

HHOOK SetWindowsHookExA(int id_hook, HOOKPROC proc, HINSTANCE module, DWORD thread_id) {
    if (id_hook != WH_KEYBOARD || !proc)
        return nullptr;
    Chain &c = chain();
    std::lock_guard lock(c.mutex);
    c.hooks.insert(c.hooks.begin(), std::make_unique<KeyHookRecord>(KeyHookRecord{proc}));
    return c.hooks.front().get();
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam) {
    HOOKPROC next = nullptr;
    {
        Chain &c = chain();
        std::lock_guard lock(c.mutex);
        size_t i = find(c, hook);
        if (hook && i + 1 < c.hooks.size())
            next = c.hooks[i + 1]->proc;
    }
    return next ? next(code, wparam, lparam) : 0;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    Chain &c = chain();
    std::lock_guard lock(c.mutex);
    size_t i = find(c, hook);
    if (!hook || i == c.hooks.size())
        return 0;
    c.hooks.erase(c.hooks.begin() + static_cast<std::ptrdiff_t>(i));
    return 1;
}

LRESULT feed_keyboard_hooks(WPARAM virtual_key, LPARAM flags) {
    HOOKPROC first = nullptr;
    {
        Chain &c = chain();
        std::lock_guard lock(c.mutex);
        if (!c.hooks.empty())
            first = c.hooks.front()->proc;
    }
    return first ? first(HC_ACTION, virtual_key, flags) : 0;
}

} // namespace os
