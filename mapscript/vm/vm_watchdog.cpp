// vm_watchdog.cpp - the guard's clock on the periodic timer of os/, and the
// handshake that lets it set a coroutine's hook safely.
#include "vm/vm_watchdog.h"

#include "os/perf_counter.h"
#include "os/periodic_timer.h"

#include <algorithm>
#include <atomic>

extern "C" {
#include <lua.h>
}

namespace {

constexpr unsigned min_tick_ms = 2;
constexpr unsigned max_tick_ms = 10;
constexpr unsigned ticks_per_budget = 8;
constexpr int64_t milliseconds_per_second = 1000;

// ---- shared with the server's thread ---------------------------------------

// Odd while an entry runs: every begin and every end adds one, so each
// entry has a word of its own and an old expiry never matches a new entry.
std::atomic<uint32_t> entry_word{0};
std::atomic<uint32_t> entry_budget_ms{0};
// The word of the entry whose time is up; 0 (even) matches none.
std::atomic<uint32_t> expired_word{0};
std::atomic<bool> paused{false};

std::atomic<lua_State *> main_thread{nullptr};
std::atomic<lua_State *> running_thread{nullptr}; // a coroutine; null: the main thread
std::atomic<bool> arming{false};                  // the watchdog is setting hooks
std::atomic<vm_watchdog_hook> stop_hook{nullptr};
std::atomic<int> extra_mask{0};

// ---- the watchdog's own (its thread only) -----------------------------------

struct watch_state {
    uint32_t seen_word = 0; // the entry being timed; even: none
    int64_t elapsed = 0;    // perf counter ticks the entry has run, seen
    int64_t last = 0;       // the previous tick's reading
};

watch_state watch;

// ---- the server's thread's own ----------------------------------------------

// Never destroyed: the library's unload hook stops it, and static
// destructors may have run by then.
os::PeriodicTimer &timer() {
    static os::PeriodicTimer *the_timer = new os::PeriodicTimer;
    return *the_timer;
}
uint32_t timer_budget_ms = 0; // the budget the tick was chosen for; 0: not started

// Sets the stop hook on the main thread and the running coroutine. A
// coroutine that is switched away from meanwhile waits in
// vm_watchdog_switch_thread until this is done, so it cannot be collected
// under the write.
void arm() {
    vm_watchdog_hook hook = stop_hook.load(std::memory_order_relaxed);
    int mask = LUA_MASKCOUNT | extra_mask.load(std::memory_order_relaxed);
    arming.store(true, std::memory_order_seq_cst);
    lua_State *co = running_thread.load(std::memory_order_seq_cst);
    lua_State *L = main_thread.load(std::memory_order_acquire);
    if (L && hook) {
        lua_sethook(L, hook, mask, 1);
        if (co && co != L)
            lua_sethook(co, hook, mask, 1);
    }
    arming.store(false, std::memory_order_release);
}

bool spent(int64_t elapsed, uint32_t budget_ms) {
    return elapsed * milliseconds_per_second >= static_cast<int64_t>(budget_ms) * os::perf_counter_frequency();
}

// Every tick: times the entry that runs and arms the hook once its budget
// is spent, again at every tick until the entry ends (a hook the server's
// thread set meanwhile may have replaced it).
void tick(void *) {
    uint32_t word = entry_word.load(std::memory_order_acquire);
    int64_t now = os::perf_counter();
    int64_t step = now - watch.last;
    watch.last = now;
    if ((word & 1) == 0) {
        watch.seen_word = 0;
        return;
    }
    if (word != watch.seen_word) { // seen for the first time: its time counts from here
        watch.seen_word = word;
        watch.elapsed = 0;
        return;
    }
    if (paused.load(std::memory_order_acquire))
        return;
    watch.elapsed += step;
    uint32_t budget = entry_budget_ms.load(std::memory_order_relaxed);
    if (entry_word.load(std::memory_order_acquire) != word || !spent(watch.elapsed, budget))
        return; // a budget read after the entry ended may be the next one's
    // Armed before it is said: whoever learns that the time is up (a host
    // call that waits for it, a library loop that asks) finds the hook set
    // at its next instruction.
    arm();
    expired_word.store(word, std::memory_order_release);
}

// Out of line: the timer starts at the first entry with a budget and is
// started again only when a budget asks for another tick.
[[gnu::noinline]] void retime(uint32_t budget_ms) {
    unsigned wanted = vm_watchdog_tick_ms(budget_ms);
    if (timer_budget_ms == 0 || vm_watchdog_tick_ms(timer_budget_ms) != wanted) {
        timer().stop();
        watch = watch_state{};
        watch.last = os::perf_counter();
        if (!timer().start(tick, nullptr, wanted))
            return; // no timer: the guard stays without a clock, tried again at the next entry
    }
    timer_budget_ms = budget_ms;
}

} // namespace

unsigned vm_watchdog_tick_ms(uint32_t budget_ms) {
    return std::clamp<unsigned>(budget_ms / ticks_per_budget, min_tick_ms, max_tick_ms);
}

void vm_watchdog_new_state(lua_State *L, vm_watchdog_hook hook) {
    stop_hook.store(hook, std::memory_order_relaxed);
    main_thread.store(L, std::memory_order_release);
    running_thread.store(nullptr, std::memory_order_relaxed);
}

void vm_watchdog_set_mask(int mask) { extra_mask.store(mask, std::memory_order_relaxed); }

void vm_watchdog_enter(uint32_t budget_ms) {
    entry_budget_ms.store(budget_ms, std::memory_order_relaxed);
    entry_word.store(entry_word.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    if (budget_ms != timer_budget_ms) [[unlikely]]
        retime(budget_ms);
}

void vm_watchdog_leave() {
    entry_word.store(entry_word.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

bool vm_watchdog_expired() {
    uint32_t word = entry_word.load(std::memory_order_relaxed);
    return (word & 1) != 0 && expired_word.load(std::memory_order_acquire) == word;
}

void vm_watchdog_pause(bool pause) { paused.store(pause, std::memory_order_release); }

lua_State *vm_watchdog_switch_thread(lua_State *L) {
    lua_State *before = running_thread.exchange(L, std::memory_order_seq_cst);
    while (arming.load(std::memory_order_seq_cst)) {
        // Nanoseconds: the watchdog is between two lua_sethook calls.
    }
    return before;
}

void vm_watchdog_shutdown() {
    timer().stop();
    timer_budget_ms = 0;
    main_thread.store(nullptr, std::memory_order_release);
    running_thread.store(nullptr, std::memory_order_relaxed);
}
