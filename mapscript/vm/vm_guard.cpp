// vm_guard.cpp - the budget of one entry into script code, kept by a count
// hook, and the protected call every entry goes through.
#include "vm/vm_guard.h"

#include "debug/debug_vm.h"
#include "os/perf_counter.h"
#include "vm/vm_memory.h"
#include "vm/vm_settings.h"
#include "vm/vm_state.h"
#include "vm/vm_traceback.h"

#include <cstdint>
#include <cstdio>

extern "C" {
#include <lua.h>
}

namespace {

// VM instructions between two clock readings. A reading costs some 20 ns; ten
// thousand of the cheapest instructions take some 10 us, so the guard's share
// stays far below a percent and it still notices a runaway within a
// fraction of a millisecond.
constexpr int instructions_per_check = 10000;

constexpr int64_t milliseconds_per_second = 1000;

struct guard_state {
    int depth = 0;         // entries running, nested ones included
    uint32_t budget_ms = 0; // of the running entry; 0: off
    bool clock_started = false;
    bool expired = false;
    int hook_mask = 0;     // the events vm.L's hook is set for; 0: no hook
    // What an attached debugger adds to every entry, kept here beside the
    // rest so an entry reads one record: the events its hook wants besides
    // the guard's count, and whether errors go to its message handler.
    int debug_mask = 0;
    bool debug_errors = false;
    int64_t deadline = 0; // in perf_counter ticks
    const char *entry_name = nullptr; // the global the host called, if any
    char message[vm_error_size] = {};
};

guard_state guard;

// The thread running script code: a coroutine while resume runs it, else
// the main one (null: vm.L).
lua_State *running_thread = nullptr;

// The debugger's hook, called for every event but the guard's count.
void (*debug_hook)(lua_State *L, lua_Debug *ar) = nullptr;

// Room for a function's name in the message; longer names are cut.
constexpr int where_size = 256;

// True when the function at `level` was called from C: by the host through
// the entry, or by a library function. Lua knows no name for it then.
bool called_from_c(lua_State *L, int level) {
    lua_Debug caller;
    if (!lua_getstack(L, level + 1, &caller))
        return true;
    lua_getinfo(L, "S", &caller);
    return *caller.what == 'C';
}

// Where the script was when its time ran out: "intro:7: function 'spin'".
// `ar` is the function at `level` of L's stack.
void compose_expiry_message(lua_State *L, lua_Debug *ar, int level) {
    lua_getinfo(L, "nSl", ar);
    char where[where_size];
    if (*ar->namewhat != '\0')
        std::snprintf(where, sizeof where, "function '%s'", ar->name);
    else if (*ar->what != 'm' && guard.entry_name && L == vm.L && called_from_c(L, level))
        std::snprintf(where, sizeof where, "function '%s'", guard.entry_name);
    else if (*ar->what == 'm')
        std::snprintf(where, sizeof where, "main chunk");
    else
        std::snprintf(where, sizeof where, "function <%s:%d>", ar->short_src,
                      mapscript::debug::shown_line(ar->source, ar->linedefined));
    std::snprintf(guard.message, sizeof guard.message, "%s:%d: %s ran longer than %u ms and was stopped",
                  ar->short_src, mapscript::debug::shown_line(ar->source, ar->currentline), where,
                  static_cast<unsigned>(guard.budget_ms));
}

void guard_hook(lua_State *L, lua_Debug *ar);

void set_hook(lua_State *L, int count) { lua_sethook(L, guard_hook, LUA_MASKCOUNT | guard.debug_mask, count); }

// The events L's hook should be set for: the guard's count when
// `counting`, the debugger's events when it is attached.
int wanted_mask(bool counting) { return (counting ? LUA_MASKCOUNT : 0) | guard.debug_mask; }

// The hook L should carry: the guard's count when `counting`, the
// debugger's events when it is attached; none when neither.
void apply_hook(lua_State *L, bool counting) {
    if (L == vm.L)
        guard.hook_mask = wanted_mask(counting);
    if (counting)
        set_hook(L, guard.depth > 0 && guard.expired ? 1 : instructions_per_check);
    else if (guard.debug_mask != 0)
        lua_sethook(L, guard_hook, guard.debug_mask, 0);
    else
        lua_sethook(L, nullptr, 0, 0);
}

// Raises the stored message. Once expired, every instruction raises again,
// so a script's own pcall cannot swallow the stop and carry on.
void raise_expiry(lua_State *L) {
    if (lua_gethookcount(L) != 1)
        set_hook(L, 1);
    lua_pushstring(L, guard.message);
    lua_error(L);
}

// Reads the clock; the first reading of an entry starts its budget.
bool deadline_passed() {
    int64_t now = os::perf_counter();
    if (!guard.clock_started) {
        guard.clock_started = true;
        guard.deadline = now + os::perf_counter_frequency() * guard.budget_ms / milliseconds_per_second;
        return false;
    }
    return now >= guard.deadline;
}

// The time is up: from here on every instruction of the entry raises.
void expire(lua_State *L, lua_Debug *ar, int level) {
    guard.expired = true;
    compose_expiry_message(L, ar, level);
    if (vm.L && vm.L != L)
        set_hook(vm.L, 1);
    raise_expiry(L);
}

void guard_hook(lua_State *L, lua_Debug *ar) {
    if (ar->event != LUA_HOOKCOUNT) {
        if (debug_hook)
            debug_hook(L, ar);
        return;
    }
    if (guard.depth == 0 || guard.budget_ms == 0) {
        if (lua_gethookcount(L) != instructions_per_check)
            set_hook(L, instructions_per_check); // a coroutine left from a stopped entry
        return;
    }
    if (guard.expired)
        raise_expiry(L);
    if (lua_gethookcount(L) != instructions_per_check)
        set_hook(L, instructions_per_check);
    if (deadline_passed())
        expire(L, ar, 0);
}

// Sets vm.L's hook for what is wanted now. Out of line: taken only when
// ms_script_budget_ms went to or from 0, a debugger came or went, or on a
// new state.
[[gnu::noinline]] void switch_hook(bool counting) { apply_hook(vm.L, counting); }

// The outermost entry takes the budgets in force and starts a fresh count;
// nested entries run on the outer one's budgets.
void enter(const char *entry_name) {
    // Mostly the host calls from its own frame: a nested entry is the rare one.
    if (guard.depth++ > 0) [[unlikely]]
        return;
    guard.entry_name = entry_name;
    guard.budget_ms = vm_budget_ms();
    guard.clock_started = false;
    guard.expired = false;
    vm_memory_open();
    // The hook in force stays; after a stop it puts its own count back.
    bool counting = guard.budget_ms > 0;
    if (wanted_mask(counting) != guard.hook_mask) [[unlikely]]
        switch_hook(counting);
}

void leave() {
    if (--guard.depth == 0) [[likely]]
        vm_memory_close();
}

// The innermost function of L that is Lua code, for the message of a stop
// inside a library function; the library function itself if there is none.
int innermost_lua_level(lua_State *L, lua_Debug *ar) {
    for (int level = 1; lua_getstack(L, level, ar); ++level) {
        lua_getinfo(L, "S", ar);
        if (*ar->what != 'C')
            return level;
    }
    lua_getstack(L, 0, ar);
    return 0;
}

} // namespace

void vm_guard_set_debug_hook(void (*hook)(lua_State *L, lua_Debug *ar), int mask) {
    debug_hook = hook;
    guard.debug_mask = hook ? mask : 0;
    if (!vm.L)
        return;
    // Outside an entry the next one decides whether the guard counts.
    bool counting = guard.depth > 0 ? guard.budget_ms > 0 : vm_budget_ms() > 0;
    apply_hook(vm.L, counting);
    if (running_thread && running_thread != vm.L)
        apply_hook(running_thread, counting);
}

void vm_guard_set_debug_errors(bool wanted) { guard.debug_errors = wanted; }

void vm_guard_extend(int64_t ticks) {
    if (guard.depth > 0 && guard.clock_started)
        guard.deadline += ticks;
}

bool vm_guard_stopped() { return guard.depth > 0 && guard.expired; }

void vm_guard_poll() {
    if (guard.depth == 0 || guard.budget_ms == 0 || guard.expired || !deadline_passed())
        return;
    // The hook runs at the next instruction, finds the time up and stops
    // the entry with the message of where it was.
    lua_State *L = running_thread ? running_thread : vm.L;
    if (L)
        set_hook(L, 1);
}

lua_State *vm_guard_running_thread(lua_State *L) {
    lua_State *before = running_thread;
    running_thread = L;
    return before;
}

void vm_guard_push_stop(lua_State *L) { lua_pushstring(L, guard.message); }

void vm_guard_check(lua_State *L) {
    if (guard.depth == 0 || guard.budget_ms == 0)
        return;
    if (guard.expired)
        raise_expiry(L);
    if (!deadline_passed())
        return;
    lua_Debug ar;
    int level = innermost_lua_level(L, &ar);
    expire(L, &ar, level);
}

void vm_guard_new_state() { guard.hook_mask = 0; }

vm_entry_scope::vm_entry_scope(const char *entry_name) { enter(entry_name); }

vm_entry_scope::~vm_entry_scope() { leave(); }

namespace {

// The message handler of an entry: the debugger first (it stops where the
// error was raised, the stack still whole), then the call stack when asked.
int error_handler(lua_State *L) {
    mapscript::debug::on_error(L);
    return vm_traceback_wanted() ? vm_traceback_handler(L) : 1;
}

// The entry with a message handler: the call stack, the debugger or both.
// Out of line: the call without one is the common one and stays short
// enough to be inlined into the host's calls.
[[gnu::noinline]] int pcall_with_handler(lua_State *L, int nargs, int nresults, const char *entry_name) {
    // Pushed outside the entry: only inside it may an allocation be refused.
    int handler = lua_gettop(L) - nargs;
    lua_pushcfunction(L, guard.debug_errors ? error_handler : vm_traceback_handler);
    lua_insert(L, handler);
    int status = 0;
    {
        vm_entry_scope scope(entry_name);
        status = lua_pcall(L, nargs, nresults, handler);
    }
    lua_remove(L, handler);
    return status;
}

} // namespace

int vm_pcall(lua_State *L, int nargs, int nresults, const char *entry_name) {
    if (guard.debug_errors || vm_traceback_wanted()) [[unlikely]]
        return pcall_with_handler(L, nargs, nresults, entry_name);
    vm_entry_scope scope(entry_name);
    return lua_pcall(L, nargs, nresults, 0);
}
