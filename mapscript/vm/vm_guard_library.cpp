// vm_guard_library.cpp - xpcall, the coroutine functions and the long-running
// string functions as the runaway guard needs them.
#include "vm/vm_guard_library.h"

#include "vm/vm_debugger.h"
#include "vm/vm_guard.h"
#include "vm/vm_pattern.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Bytes string.rep copies between two readings of the clock: some ten
// microseconds of copying.
constexpr size_t rep_bytes_per_check = size_t{256} << 10;

// Results up to this size are built on the C stack, as Lua's own buffer
// does: microseconds of copying, and no block of the state's memory.
constexpr size_t small_rep_bytes = 1024;

// Longer results cannot be a Lua string's length.
constexpr size_t max_rep_bytes = static_cast<size_t>(-1) / 2;

// ---- xpcall ---------------------------------------------------------------

// The script's message handler runs after the failed call has unwound,
// as an ordinary call: Lua would run it at the point of the error, and
// after a stop (raised from a hook) that is with hooks off, out of the
// guard's reach. Scripts have no debug library, so the stack the handler
// would have seen is not theirs to see; what they can see stays Lua's:
// the handler's first result is the error value, a handler that raises is
// called again with its own error until one call returns (Lua recurses the
// same way) or tries_per_handler calls have failed ("error in error
// handling", as Lua's C stack limit gives), a memory error reaches no
// handler, and a handler that is not a function gives "error in error
// handling". After a stop no handler runs: the stop is the result.

// Lua 5.1 stops the handler's recursion at its C call limit, 200.
constexpr int tries_per_handler = 200;

int handler_failed(lua_State *L) {
    lua_pushboolean(L, 0);
    lua_pushliteral(L, "error in error handling");
    return 2;
}

int with_false(lua_State *L) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// Out of line: the call that fails is the rare one. The stack holds the
// function, the handler and the error value.
[[gnu::noinline]] int handle_error(lua_State *L, int status) {
    vm_debugger().mend_message(L, -1);
    for (int tries = 0;; ++tries) {
        if (vm_guard_stopped()) {
            lua_pop(L, 1);
            vm_guard_push_stop(L);
            return with_false(L);
        }
        if (status == LUA_ERRMEM)
            return with_false(L);
        if (!lua_isfunction(L, 2) || tries == tries_per_handler)
            return handler_failed(L);
        lua_pushvalue(L, 2);
        lua_insert(L, -2);
        status = lua_pcall(L, 1, 1, 0);
        if (status == 0)
            return with_false(L);
    }
}

int guarded_xpcall(lua_State *L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status != 0) [[unlikely]]
        return handle_error(L, status);
    lua_pushboolean(L, 1);
    lua_replace(L, 2);
    return lua_gettop(L) - 1; // true and every result
}

// ---- pcall ------------------------------------------------------------------

// Lua's pcall, with the message a script catches read as it reads without
// a debugger (the debugger gives included code lines of its own).
int mended_pcall(lua_State *L) {
    luaL_checkany(L, 1);
    int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status != 0) [[unlikely]]
        vm_debugger().mend_message(L, -1);
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L); // the status and every result, or the message
}

// ---- coroutines -------------------------------------------------------------

enum coroutine_status { co_running, co_suspended, co_normal, co_dead };

const char *const status_names[] = {"running", "suspended", "normal", "dead"};

coroutine_status status_of(lua_State *L, lua_State *co) {
    if (L == co)
        return co_running;
    switch (lua_status(co)) {
    case LUA_YIELD:
        return co_suspended;
    case 0: {
        lua_Debug ar;
        if (lua_getstack(co, 0, &ar) > 0)
            return co_normal; // it resumed another one
        return lua_gettop(co) == 0 ? co_dead : co_suspended;
    }
    default:
        return co_dead; // stopped by an error
    }
}

// The resumed thread carries the hook of the resuming one: the debugger's
// events, or the count of a debugger's evaluation. Set only when it
// differs: setting the hook restarts the thread's count.
void share_hook(lua_State *L, lua_State *co) {
    lua_Hook hook = lua_gethook(L);
    int mask = lua_gethookmask(L);
    int count = lua_gethookcount(L);
    if (lua_gethook(co) != hook || lua_gethookmask(co) != mask || lua_gethookcount(co) != count)
        lua_sethook(co, hook, mask, count);
}

// Resumes co with narg values from L's top. Returns the number of results
// moved to L, or -1 with the error message on L's top.
int resume(lua_State *L, lua_State *co, int narg) {
    vm_guard_check(L); // no coroutine runs after a stop
    coroutine_status status = status_of(L, co);
    if (!lua_checkstack(co, narg))
        luaL_error(L, "too many arguments to resume");
    if (status != co_suspended) {
        lua_pushfstring(L, "cannot resume %s coroutine", status_names[status]);
        return -1;
    }
    if (lua_gethookmask(L) != 0 || lua_gethookmask(co) != 0) [[unlikely]]
        share_hook(L, co);
    lua_xmove(L, co, narg);
    lua_setlevel(L, co);
    lua_State *outer = vm_guard_running_thread(co);
    int result = lua_resume(co, narg); // never raises: errors come back as a status
    vm_guard_running_thread(outer);
    vm_guard_check(L); // stopped while the coroutine ran: the resumer stops too
    if (result == 0 || result == LUA_YIELD) {
        int nres = lua_gettop(co);
        if (!lua_checkstack(L, nres + 1))
            luaL_error(L, "too many results to resume");
        lua_xmove(co, L, nres);
        return nres;
    }
    lua_xmove(co, L, 1); // the error message
    vm_debugger().mend_message(L, -1);
    return -1;
}

int guarded_resume(lua_State *L) {
    lua_State *co = lua_tothread(L, 1);
    luaL_argcheck(L, co, 1, "coroutine expected");
    int r = resume(L, co, lua_gettop(L) - 1);
    if (r < 0) {
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2; // false and the message
    }
    lua_pushboolean(L, 1);
    lua_insert(L, -(r + 1));
    return r + 1; // true and the results
}

int wrapped_call(lua_State *L) {
    lua_State *co = lua_tothread(L, lua_upvalueindex(1));
    int r = resume(L, co, lua_gettop(L));
    if (r < 0) {
        if (lua_isstring(L, -1)) { // a message: where the call was goes first
            luaL_where(L, 1);
            lua_insert(L, -2);
            lua_concat(L, 2);
        }
        lua_error(L);
    }
    return r;
}

int guarded_wrap(lua_State *L) {
    lua_State *co = lua_newthread(L);
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushcclosure(L, wrapped_call, 1);
    return 1;
}

// ---- string.rep -------------------------------------------------------------

// Builds the result in one block of the state's memory, so the budget counts
// it and the peak is twice the result (Lua's buffer, which grows piece by
// piece, needs three times), reading the deadline between copies.
int guarded_rep(lua_State *L) {
    size_t l;
    const char *s = luaL_checklstring(L, 1, &l);
    int n = luaL_checkint(L, 2);
    if (l == 0 || n <= 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    size_t count = static_cast<size_t>(n);
    if (l > max_rep_bytes / count)
        return luaL_error(L, "not enough memory");
    size_t total = l * count;
    if (total <= small_rep_bytes) {
        char small[small_rep_bytes];
        for (size_t filled = 0; filled < total; filled += l)
            std::memcpy(small + filled, s, l);
        lua_pushlstring(L, small, total);
        return 1;
    }
    char *block = static_cast<char *>(lua_newuserdata(L, total));
    std::memcpy(block, s, l);
    // Doubling: each copy takes what is already there.
    for (size_t filled = l; filled < total;) {
        size_t chunk = std::min({filled, total - filled, rep_bytes_per_check});
        std::memcpy(block + filled, block, chunk);
        filled += chunk;
        vm_guard_check(L);
    }
    lua_pushlstring(L, block, total);
    return 1;
}

// ---- table.sort ---------------------------------------------------------

// Lua 5.1's quicksort, step for step (the same comparisons in the same
// order, so an inconsistent order function meets the same fate), with the
// comparisons counted: without an order function it runs no VM instruction,
// and a table of millions takes seconds.
constexpr int comparisons_per_check = 4096;

struct sort_state {
    lua_State *L;
    int comparisons;
};

void set2(lua_State *L, int i, int j) {
    lua_rawseti(L, 1, i);
    lua_rawseti(L, 1, j);
}

bool sort_less(sort_state &sort, int a, int b) {
    lua_State *L = sort.L;
    if (++sort.comparisons >= comparisons_per_check) {
        sort.comparisons = 0;
        vm_guard_check(L);
    }
    if (lua_isnil(L, 2))
        return lua_lessthan(L, a, b) != 0;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, a - 1); // the function pushed shifts a by one
    lua_pushvalue(L, b - 2); // and b by two
    lua_call(L, 2, 1);
    bool less = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return less;
}

void sort_range(sort_state &sort, int l, int u) {
    lua_State *L = sort.L;
    while (l < u) { // the larger part goes round again
        // Order a[l], a[(l+u)/2] and a[u].
        lua_rawgeti(L, 1, l);
        lua_rawgeti(L, 1, u);
        if (sort_less(sort, -1, -2))
            set2(L, l, u);
        else
            lua_pop(L, 2);
        if (u - l == 1)
            break;
        int i = (l + u) / 2;
        lua_rawgeti(L, 1, i);
        lua_rawgeti(L, 1, l);
        if (sort_less(sort, -2, -1)) {
            set2(L, i, l);
        } else {
            lua_pop(L, 1);
            lua_rawgeti(L, 1, u);
            if (sort_less(sort, -1, -2))
                set2(L, i, u);
            else
                lua_pop(L, 2);
        }
        if (u - l == 2)
            break;
        lua_rawgeti(L, 1, i); // the pivot
        lua_pushvalue(L, -1);
        lua_rawgeti(L, 1, u - 1);
        set2(L, i, u - 1);
        // a[l] <= P == a[u-1] <= a[u]: only l+1 .. u-2 are left.
        i = l;
        int j = u - 1;
        for (;;) {
            while (lua_rawgeti(L, 1, ++i), sort_less(sort, -1, -2)) {
                if (i > u)
                    luaL_error(L, "invalid order function for sorting");
                lua_pop(L, 1);
            }
            while (lua_rawgeti(L, 1, --j), sort_less(sort, -3, -1)) {
                if (j < l)
                    luaL_error(L, "invalid order function for sorting");
                lua_pop(L, 1);
            }
            if (j < i) {
                lua_pop(L, 3); // the pivot, a[i], a[j]
                break;
            }
            set2(L, i, j);
        }
        lua_rawgeti(L, 1, u - 1);
        lua_rawgeti(L, 1, i);
        set2(L, u - 1, i);
        // The smaller part recursively, the larger one in the loop.
        if (i - l < u - i) {
            j = l;
            i = i - 1;
            l = i + 2;
        } else {
            j = i + 1;
            i = u;
            u = j - 2;
        }
        sort_range(sort, j, i);
    }
}

int guarded_sort(lua_State *L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int n = static_cast<int>(lua_objlen(L, 1));
    luaL_checkstack(L, 40, ""); // the recursion's depth is below 40 for any table
    if (!lua_isnoneornil(L, 2))
        luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    sort_state sort{L, 0};
    sort_range(sort, 1, n);
    return 0;
}

// Sets field `name` of the table at `table` (absolute) to f.
void replace(lua_State *L, int table, const char *name, lua_CFunction f) {
    lua_pushcfunction(L, f);
    lua_setfield(L, table, name);
}

} // namespace

void vm_guard_library_open(lua_State *L) {
    int top = lua_gettop(L);
    replace(L, LUA_GLOBALSINDEX, "xpcall", guarded_xpcall);
    replace(L, LUA_GLOBALSINDEX, "pcall", mended_pcall);
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "newproxy");

    lua_getfield(L, LUA_GLOBALSINDEX, "coroutine");
    if (lua_istable(L, -1)) {
        int coroutine = lua_gettop(L);
        replace(L, coroutine, "resume", guarded_resume);
        replace(L, coroutine, "wrap", guarded_wrap);
    }
    lua_settop(L, top);

    lua_getfield(L, LUA_GLOBALSINDEX, "table");
    if (lua_istable(L, -1))
        replace(L, lua_gettop(L), "sort", guarded_sort);
    lua_settop(L, top);

    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    if (lua_istable(L, -1)) {
        int string = lua_gettop(L);
        pattern_register(L, string, vm_guard_check);
        replace(L, string, "rep", guarded_rep);
    }
    lua_settop(L, top);
}
