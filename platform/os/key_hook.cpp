// key_hook.cpp - the process-wide keyboard hook chain.
//
// Like Windows, CallNextHookEx continues from the hook that is running, not
// from the handle it is given: while a message is fed, each thread keeps its
// place in a snapshot of the chain taken when the message arrived. Finding
// the next hook from the handle instead breaks when one procedure is
// installed twice (the older entry hands the message to the newer handle's
// successor, which is itself, forever).
//
// Records are never freed, only marked removed, so a stale handle can never
// equal the handle of a newer record that reused its memory; handles are
// compared only against records that live.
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
    bool installed; // guarded by the chain's lock
};

namespace {

struct Chain {
    std::mutex mutex;
    std::vector<KeyHookRecord *> hooks;                    // installed ones, newest first
    std::vector<std::unique_ptr<KeyHookRecord>> records;   // every record ever made
};

Chain &chain() {
    static Chain instance;
    return instance;
}

// One message on its way down the chain on this thread: the hooks that were
// installed when it arrived and the index of the next one to run.
struct Delivery {
    std::vector<KeyHookRecord *> hooks;
    size_t next = 0;
};

// The delivery this thread is running, null outside one. A procedure that
// feeds another message starts a nested delivery; the outer one resumes
// after it.
thread_local Delivery *running = nullptr;

// Runs the next hook of `delivery` that is still installed; 0 at the end.
LRESULT run_next(Delivery &delivery, int code, WPARAM wparam, LPARAM lparam) {
    Chain &c = chain();
    HOOKPROC proc = nullptr;
    {
        std::lock_guard lock(c.mutex);
        while (!proc && delivery.next < delivery.hooks.size()) {
            KeyHookRecord *record = delivery.hooks[delivery.next++];
            if (record->installed)
                proc = record->proc;
        }
    }
    return proc ? proc(code, wparam, lparam) : 0;
}

// Delivers from `first` (an index into a snapshot of the chain) onwards.
LRESULT deliver(std::vector<KeyHookRecord *> hooks, size_t first, int code, WPARAM wparam, LPARAM lparam) {
    Delivery delivery{std::move(hooks), first};
    Delivery *outer = running;
    running = &delivery;
    LRESULT result = run_next(delivery, code, wparam, lparam);
    running = outer;
    return result;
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
    c.records.push_back(std::make_unique<KeyHookRecord>(KeyHookRecord{proc, true}));
    c.hooks.insert(c.hooks.begin(), c.records.back().get());
    return c.records.back().get();
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam) {
    if (running)
        return run_next(*running, code, wparam, lparam); // the handle is not needed
    // Outside a delivery the handle is the only clue: start after it.
    std::vector<KeyHookRecord *> hooks;
    size_t first = 0;
    {
        Chain &c = chain();
        std::lock_guard lock(c.mutex);
        auto it = std::find(c.hooks.begin(), c.hooks.end(), hook);
        if (!hook || it == c.hooks.end())
            return 0;
        hooks = c.hooks;
        first = static_cast<size_t>(it - c.hooks.begin()) + 1;
    }
    return deliver(std::move(hooks), first, code, wparam, lparam);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    Chain &c = chain();
    std::lock_guard lock(c.mutex);
    auto it = std::find(c.hooks.begin(), c.hooks.end(), hook);
    if (!hook || it == c.hooks.end())
        return 0;
    (*it)->installed = false;
    c.hooks.erase(it);
    return 1;
}

LRESULT feed_keyboard_hooks(WPARAM virtual_key, LPARAM flags) {
    std::vector<KeyHookRecord *> hooks;
    {
        Chain &c = chain();
        std::lock_guard lock(c.mutex);
        hooks = c.hooks;
    }
    return deliver(std::move(hooks), 0, HC_ACTION, virtual_key, flags);
}

} // namespace os
