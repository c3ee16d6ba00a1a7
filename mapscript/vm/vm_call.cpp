// vm_call.cpp - calling script functions by name, and the periodic timer's
// step.
#include "vm/vm_call.h"

#include "vm/vm_error.h"
#include "vm/vm_guard.h"
#include "vm/vm_profiler.h"
#include "vm/vm_state.h"

#include <cstddef>
#include <cstring>

extern "C" {
#include <lua.h>
}

namespace {

// What the protected lookup is asked and what it found.
struct guarded_lookup {
    const char *name;
    bool undefined;
};

// Runs inside lua_cpcall: looks the name up through the globals' metatable
// and calls what it finds. A script may give _G an __index that raises (the
// "strict globals" idiom); raised outside a protected call, that error would
// end the host process.
int lookup_and_call(lua_State *L) {
    auto *lookup = static_cast<guarded_lookup *>(lua_touserdata(L, 1));
    lua_getfield(L, LUA_GLOBALSINDEX, lookup->name);
    if (lua_isnil(L, -1)) {
        lookup->undefined = true;
        return 0;
    }
    if (vm_pcall(L, 0, 0, lookup->name) != 0)
        lua_error(L); // on to the outer protected call, stack trace and all
    return 0;
}

// The one name that resets the periodic timer, in lower case.
constexpr char init_state[] = "initstate";
constexpr size_t init_state_length = sizeof init_state - 1;

// True when the name of `length` characters is "InitState" in any mix of
// case. Only ASCII letters fold, whatever the host's locale; a name of
// another length costs one comparison.
bool names_init_state(const char *name, size_t length) {
    if (length != init_state_length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != init_state[i])
            return false;
    }
    return true;
}

// Pushes the raw global `name`: no metamethod runs, so nothing can raise.
// Where it is not nil, the ordinary lookup would give the same value.
void push_raw_global(lua_State *L, const char *name, size_t length) {
    lua_pushlstring(L, name, length);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// The raw global was nil, and has been popped: looks the name up again
// through the globals' metatable, inside a protected call, and calls what it
// finds. Out of line: a defined function, the common case, never comes here.
[[gnu::noinline]] void call_through_lookup(lua_State *L, const char *name) {
    guarded_lookup lookup{name, false};
    int status = 0;
    {
        vm_entry_scope entry(name); // the lookup's __index is script code too
        status = lua_cpcall(L, lookup_and_call, &lookup);
    }
    if (status == 0 && lookup.undefined) {
        vm_error(vm_severity::nonfatal, "attempt to call an undefined function (%s)\n", name);
        return;
    }
    report_status(status, vm_severity::fatal);
}

} // namespace

void call_script_function(const char *name) {
    // A null name from the host names no function; treat it as "".
    if (!name)
        name = "";
    lua_State *L = vm.L;
    size_t length = std::strlen(name);
    if (names_init_state(name, length))
        vm.periodic_last = 0.0f; // the periodic function runs at the next think
    // The common case, a defined function, needs no protected lookup; only a
    // name that reads as nil may reach the globals' __index.
    push_raw_global(L, name, length);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        call_through_lookup(L, name);
        return;
    }
    int status = vm_pcall(L, 0, 0, name);
    if (status != 0)
        report_status(status, vm_severity::fatal);
}

void vm_run_periodic() {
    float now = vm_time();
    // Strictly less: a think exactly at the due time does not run it.
    if (!(vm.periodic_interval + vm.periodic_last < now))
        return;
    vm.periodic_last = now;
    if (vm.periodic_name[0] != '\0') {
        // The call may replace the name (SetTimer), so call with a copy.
        char name[vm_periodic_name_size];
        std::memcpy(name, vm.periodic_name, sizeof name);
        vm_profile_entry entry(vm_entry_kind::periodic, name);
        call_script_function(name);
    }
}
