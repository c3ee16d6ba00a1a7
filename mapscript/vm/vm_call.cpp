// vm_call.cpp - calling script functions by name, the periodic timer and the
// reset before a script is loaded.
#include "vm/vm_call.h"

#include "vm/vm_error.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <cstring>
#include <strings.h>

extern "C" {
#include <lua.h>
}

void call_script_function(const char *name) {
    // A null name from the host names no function; treat it as "".
    if (!name)
        name = "";
    lua_State *L = vm.L;
    if (strcasecmp(name, "InitState") == 0)
        vm.periodic_last = 0.0f; // the periodic function runs at the next think
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        vm_error(vm_severity::nonfatal, "attempt to call an undefined function (%s)\n", name);
        return;
    }
    report_status(lua_pcall(L, 0, 0, 0), vm_severity::fatal);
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
        call_script_function(name);
    }
}

void vm_reset_for_load() {
    std::memset(vm.periodic_name, 0, sizeof vm.periodic_name);
    vm.periodic_last = 0.0f;
    vm.periodic_interval = 1.0f;
    drop_delayed();
    drop_timers();
}
