// vm_guard.cpp - the budget of one entry into script code, kept by the
// watchdog's clock, and the protected call every entry goes through.
#include "vm/vm_guard.h"

#include "vm/vm_debugger.h"
#include "vm/vm_memory.h"
#include "vm/vm_settings.h"
#include "vm/vm_state.h"
#include "vm/vm_traceback.h"
#include "vm/vm_watchdog.h"

#include <cstdint>
#include <cstdio>

extern "C" {
#include <lua.h>
}

namespace {

struct guard_state {
    int depth = 0;          // entries running: frames and protected calls
    int call_depth = 0;     // protected calls running: the memory budget is open
    uint32_t budget_ms = 0; // of the running entry; 0: off
    bool watched = false;   // the watchdog times the running entry
    bool composed = false;  // the message of the entry's stop is composed
    // What the event hooks (a debugger, a profiler) add to every entry,
    // kept here beside the rest so an entry reads one record: the events
    // they want together, and whether errors go to the debugger's message
    // handler.
    int debug_mask = 0;
    // The hook of the one client with events, if only one has any: Lua
    // then calls it itself (vm_guard_set_event_hook).
    void (*lone_hook)(lua_State *L, lua_Debug *ar) = nullptr;
    bool debug_errors = false;
    const char *entry_name = nullptr; // the global the host called, if any
    char message[vm_error_size] = {};
};

guard_state guard;

// The thread running script code: a coroutine while resume runs it, else
// null (the main one).
lua_State *running_thread = nullptr;

// The event hooks of the clients above the VM, each called for the events
// of its own mask: Lua keeps one hook per thread, so the guard's hook hands
// them on.
struct event_client {
    void (*hook)(lua_State *L, lua_Debug *ar) = nullptr;
    int mask = 0;
};

event_client clients[vm_hook_clients];

// The mask bit of an event Lua reports.
int mask_of(int event) {
    switch (event) {
    case LUA_HOOKCALL:
        return LUA_MASKCALL;
    case LUA_HOOKRET:
    case LUA_HOOKTAILRET:
        return LUA_MASKRET;
    case LUA_HOOKLINE:
        return LUA_MASKLINE;
    default:
        return 0;
    }
}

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
    const vm_debugger_hooks &debugger = vm_debugger();
    char where[where_size];
    if (*ar->namewhat != '\0')
        std::snprintf(where, sizeof where, "function '%s'", ar->name);
    else if (*ar->what != 'm' && guard.entry_name && L == vm.L && called_from_c(L, level))
        std::snprintf(where, sizeof where, "function '%s'", guard.entry_name);
    else if (*ar->what == 'm')
        std::snprintf(where, sizeof where, "main chunk");
    else
        std::snprintf(where, sizeof where, "function <%s:%d>", ar->short_src,
                      debugger.shown_line(ar->source, ar->linedefined));
    std::snprintf(guard.message, sizeof guard.message, "%s:%d: %s ran longer than %u ms and was stopped",
                  ar->short_src, debugger.shown_line(ar->source, ar->currentline), where,
                  static_cast<unsigned>(guard.budget_ms));
    guard.composed = true;
}

void guard_hook(lua_State *L, lua_Debug *ar);

// The hook L carries when no stop is due: none without clients; a lone
// client's own, which Lua calls without the guard's handing on (a call and
// a loop at every event, a good share of a small function's call); the
// guard's, which hands each client its events, for two.
void calm_hook(lua_State *L) {
    if (guard.debug_mask != 0)
        lua_sethook(L, guard.lone_hook ? guard.lone_hook : guard_hook, guard.debug_mask, 0);
    else
        lua_sethook(L, nullptr, 0, 0);
}

// Raises the stored message. Once expired, every instruction raises again,
// so a script's own pcall cannot swallow the stop and carry on.
[[noreturn]] void raise_expiry(lua_State *L) {
    if (lua_gethookcount(L) != 1 || (lua_gethookmask(L) & LUA_MASKCOUNT) == 0)
        lua_sethook(L, guard_hook, LUA_MASKCOUNT | guard.debug_mask, 1);
    lua_pushstring(L, guard.message);
    lua_error(L);
    __builtin_unreachable();
}

// The time is up: from here on every instruction of the entry raises.
[[noreturn]] void expire(lua_State *L, lua_Debug *ar, int level) {
    if (!guard.composed)
        compose_expiry_message(L, ar, level);
    if (vm.L && vm.L != L)
        lua_sethook(vm.L, guard_hook, LUA_MASKCOUNT | guard.debug_mask, 1);
    raise_expiry(L);
}

// The watchdog sets this hook with a count of one when an entry's time is
// up; the debugger's events come here too while one is attached.
void guard_hook(lua_State *L, lua_Debug *ar) {
    if (ar->event != LUA_HOOKCOUNT) {
        int bit = mask_of(ar->event);
        for (const event_client &client : clients)
            if (client.mask & bit)
                client.hook(L, ar);
        return;
    }
    if (guard.depth > 0 && guard.watched && vm_watchdog_expired())
        expire(L, ar, 0);
    // Armed for an entry that has ended meanwhile, or left on a coroutine
    // from a stopped one.
    calm_hook(L);
}

// The outermost entry takes the budgets in force; nested entries run on the
// outer one's. `call`: a protected call, inside which the memory budget
// applies; a frame is not one.
void enter(const char *entry_name, bool call) {
    // Mostly the host calls from its own frame: a nested entry is the rare one.
    if (guard.depth++ == 0) [[likely]] {
        guard.budget_ms = vm_budget_ms();
        guard.composed = false;
        guard.watched = guard.budget_ms > 0;
        if (guard.watched)
            vm_watchdog_enter(guard.budget_ms);
    }
    if (call && guard.call_depth++ == 0) {
        guard.entry_name = entry_name;
        vm_memory_open();
    }
}

// Out of line: only a stopped entry leaves hooks to take off.
[[gnu::noinline]] void calm_after_stop() {
    if (vm.L)
        calm_hook(vm.L);
}

void leave(bool call) {
    if (call && --guard.call_depth == 0)
        vm_memory_close();
    if (--guard.depth > 0) [[unlikely]]
        return;
    if (!guard.watched)
        return;
    bool stopped = guard.composed;
    vm_watchdog_leave();
    if (stopped) [[unlikely]]
        calm_after_stop();
}

// The innermost function of L that is Lua code, for the message of a stop
// inside a library function; the library function itself if there is none;
// -1 when nothing runs on L (the host compiling a text, outside any call).
int innermost_lua_level(lua_State *L, lua_Debug *ar) {
    for (int level = 1; lua_getstack(L, level, ar); ++level) {
        lua_getinfo(L, "S", ar);
        if (*ar->what != 'C')
            return level;
    }
    return lua_getstack(L, 0, ar) ? 0 : -1;
}

// A stop where no function runs has no place to name.
[[noreturn]] void expire_outside_functions(lua_State *L) {
    if (!guard.composed) {
        std::snprintf(guard.message, sizeof guard.message, "script work ran longer than %u ms and was stopped",
                      static_cast<unsigned>(guard.budget_ms));
        guard.composed = true;
    }
    raise_expiry(L);
}

} // namespace

void vm_guard_set_event_hook(vm_hook_client client, void (*hook)(lua_State *L, lua_Debug *ar), int mask) {
    clients[client] = event_client{hook, hook ? mask & (LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE) : 0};
    guard.debug_mask = 0;
    int with_events = 0;
    for (const event_client &c : clients) {
        guard.debug_mask |= c.mask;
        if (c.mask != 0) {
            guard.lone_hook = c.hook;
            ++with_events;
        }
    }
    if (with_events != 1)
        guard.lone_hook = nullptr;
    vm_watchdog_set_mask(guard.debug_mask);
    if (!vm.L)
        return;
    calm_hook(vm.L);
    if (running_thread && running_thread != vm.L)
        calm_hook(running_thread);
}

void vm_guard_other_event(lua_State *L, lua_Debug *ar) {
    if (ar->event == LUA_HOOKCOUNT)
        guard_hook(L, ar);
}

void vm_guard_set_debug_errors(bool wanted) { guard.debug_errors = wanted; }

void vm_guard_pause(bool paused) { vm_watchdog_pause(paused); }

bool vm_guard_stopped() { return guard.depth > 0 && guard.watched && vm_watchdog_expired(); }

lua_State *vm_guard_running_thread(lua_State *L) {
    lua_State *before = running_thread;
    running_thread = L;
    vm_watchdog_switch_thread(L);
    return before;
}

void vm_guard_push_stop(lua_State *L) { lua_pushstring(L, guard.message); }

void vm_guard_check(lua_State *L) {
    if (!vm_guard_stopped()) [[likely]]
        return;
    lua_Debug ar;
    int level = innermost_lua_level(L, &ar);
    if (level < 0)
        expire_outside_functions(L);
    expire(L, &ar, level);
}

void vm_guard_new_state() { vm_watchdog_new_state(vm.L, guard_hook); }

void vm_guard_close_state() { vm_watchdog_shutdown(); }

vm_entry_scope::vm_entry_scope(const char *entry_name) { enter(entry_name, true); }

vm_entry_scope::~vm_entry_scope() { leave(true); }

vm_frame_scope::vm_frame_scope() { enter(nullptr, false); }

vm_frame_scope::~vm_frame_scope() { leave(false); }

namespace {

// The message handler of an entry: the debugger first (it stops where the
// error was raised, the stack still whole), then the call stack when asked.
int error_handler(lua_State *L) {
    vm_debugger().on_error(L);
    return vm_traceback_wanted() ? vm_traceback_handler(L) : 1;
}

// An entry of a frame whose time is up runs nothing: its function and
// arguments make way for the stop's message the first time, so the frame's
// stop is reported once even when the time ran out between two entries (or
// before the watchdog's hook reached the running one), and for a nil error
// value after that, which is reported as nothing. Out of line: rare.
[[gnu::noinline]] int skip_stopped(lua_State *L, int nargs) {
    lua_pop(L, nargs + 1);
    if (guard.composed) {
        lua_pushnil(L);
        return LUA_ERRRUN;
    }
    std::snprintf(guard.message, sizeof guard.message, "the server frame's script work ran longer than %u ms and was stopped",
                  static_cast<unsigned>(guard.budget_ms));
    guard.composed = true;
    lua_pushstring(L, guard.message);
    return LUA_ERRRUN;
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
    if (vm_guard_stopped()) [[unlikely]]
        return skip_stopped(L, nargs);
    if (guard.debug_errors || vm_traceback_wanted()) [[unlikely]]
        return pcall_with_handler(L, nargs, nresults, entry_name);
    vm_entry_scope scope(entry_name);
    return lua_pcall(L, nargs, nresults, 0);
}
