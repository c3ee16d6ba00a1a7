// vm_guard.cpp - the budget of one entry into script code, kept by a count
// hook, and the protected call every entry goes through.
#include "vm/vm_guard.h"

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
    bool hooked = false;   // the hook is set on vm.L
    int64_t deadline = 0; // in perf_counter ticks
    const char *entry_name = nullptr; // the global the host called, if any
    char message[vm_error_size] = {};
};

guard_state guard;

// The thread running script code: a coroutine while resume runs it, else
// the main one (null: vm.L).
lua_State *running_thread = nullptr;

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
        std::snprintf(where, sizeof where, "function <%s:%d>", ar->short_src, ar->linedefined);
    std::snprintf(guard.message, sizeof guard.message, "%s:%d: %s ran longer than %u ms and was stopped",
                  ar->short_src, ar->currentline, where, static_cast<unsigned>(guard.budget_ms));
}

void guard_hook(lua_State *L, lua_Debug *ar);

void set_hook(lua_State *L, int count) { lua_sethook(L, guard_hook, LUA_MASKCOUNT, count); }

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

// Sets the hook on vm.L when the guard is on, takes it away when it is off.
// Out of line: taken only when ms_script_budget_ms went to or from 0, or on
// a new state.
[[gnu::noinline]] void switch_hook(bool wanted) {
    guard.hooked = wanted;
    if (wanted)
        set_hook(vm.L, instructions_per_check);
    else
        lua_sethook(vm.L, nullptr, 0, 0);
}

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
    bool wanted = guard.budget_ms > 0;
    if (wanted != guard.hooked)
        switch_hook(wanted);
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

void vm_guard_new_state() { guard.hooked = false; }

vm_entry_scope::vm_entry_scope(const char *entry_name) { enter(entry_name); }

vm_entry_scope::~vm_entry_scope() { leave(); }

namespace {

// The protected call with the stack handler below the function. Out of
// line: the call without it is the common one and stays short.
[[gnu::noinline]] int traced_pcall(lua_State *L, int nargs, int nresults, const char *entry_name) {
    // Pushed outside the entry: only inside it may an allocation be refused.
    int handler = lua_gettop(L) - nargs;
    lua_pushcfunction(L, vm_traceback_handler);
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
    if (vm_traceback_wanted())
        return traced_pcall(L, nargs, nresults, entry_name);
    vm_entry_scope scope(entry_name);
    return lua_pcall(L, nargs, nresults, 0);
}
