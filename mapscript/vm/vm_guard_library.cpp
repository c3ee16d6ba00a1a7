// vm_guard_library.cpp - xpcall, the coroutine functions and the long-running
// string functions as the runaway guard needs them.
#include "vm/vm_guard_library.h"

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

// Longer results cannot be a Lua string's length.
constexpr size_t max_rep_bytes = static_cast<size_t>(-1) / 2;

// ---- xpcall ---------------------------------------------------------------

// Stands between Lua and the script's message handler (its upvalue). After
// a stop the handler would run with hooks off, out of the guard's reach, so
// the stop's own message is the result instead.
int guarded_handler(lua_State *L) {
    if (vm_guard_stopped()) {
        vm_guard_push_stop(L);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int guarded_xpcall(lua_State *L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushcclosure(L, guarded_handler, 1); // wraps the handler
    lua_insert(L, 1);                        // under the function to call
    int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L); // the status and every result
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

// The resumed thread counts its instructions as the resuming one does. Set
// only when it differs: setting the hook restarts the thread's count.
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
    share_hook(L, co);
    lua_xmove(L, co, narg);
    lua_setlevel(L, co);
    lua_State *outer = vm_guard_running_thread(co);
    int result = lua_resume(co, narg); // never raises: errors come back as a status
    vm_guard_running_thread(outer);
    if (result == 0 || result == LUA_YIELD) {
        int nres = lua_gettop(co);
        if (!lua_checkstack(L, nres + 1))
            luaL_error(L, "too many results to resume");
        lua_xmove(co, L, nres);
        return nres;
    }
    lua_xmove(co, L, 1); // the error message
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

// Sets field `name` of the table at `table` (absolute) to f.
void replace(lua_State *L, int table, const char *name, lua_CFunction f) {
    lua_pushcfunction(L, f);
    lua_setfield(L, table, name);
}

} // namespace

void vm_guard_library_open(lua_State *L) {
    int top = lua_gettop(L);
    replace(L, LUA_GLOBALSINDEX, "xpcall", guarded_xpcall);
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "newproxy");

    lua_getfield(L, LUA_GLOBALSINDEX, "coroutine");
    if (lua_istable(L, -1)) {
        int coroutine = lua_gettop(L);
        replace(L, coroutine, "resume", guarded_resume);
        replace(L, coroutine, "wrap", guarded_wrap);
    }
    lua_settop(L, top);

    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    if (lua_istable(L, -1)) {
        int string = lua_gettop(L);
        pattern_register(L, string, vm_guard_check);
        replace(L, string, "rep", guarded_rep);
    }
    lua_settop(L, top);
}
