// vm_state.cpp - the module state, and creating and closing the Lua state.
#include "vm/vm_state.h"

#include "api/api_register.h"
#include "hostlua.h"
#include "vm/vm_debugger.h"
#include "vm/vm_profiler.h"
#include "vm/vm_guard.h"
#include "vm/vm_bounded_library.h"
#include "vm/vm_guard_library.h"
#include "vm/vm_load.h"
#include "vm/vm_memory.h"
#include "vm/vm_script_loaders.h"

#include <cstdio>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

vm_state vm;

float vm_time() { return vm.globals ? vm.globals->time : 0.0f; }

namespace {

// Only these standard libraries: scripts get no io, os, debug or package;
// the functions the runaway guard replaces; the loaders of text alone, files
// from scripts/ alone; and bounded versions of the functions that were not.
void vm_open_libraries(lua_State *L) {
    luaopen_base(L);
    luaopen_table(L);
    luaopen_string(L);
    luaopen_math(L);
    lua_settop(L, 0); // the openers leave their tables on the stack
    vm_guard_library_open(L);
    vm_script_loaders_open(L);
    vm_bounded_library_open(L);
}

// As the auxiliary library's own: an error outside any protected call
// cannot be recovered from.
int vm_panic(lua_State *L) {
    const char *message = lua_tostring(L, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
    return 0;
}

// Nothing here calls the host: the table is not known yet.
bool vm_create() {
    vm.L = lua_newstate(vm_memory_alloc, nullptr);
    if (!vm.L)
        return false;
    vm_guard_new_state();
    lua_atpanic(vm.L, vm_panic);
    lua_setfileiofn(script_open_hook, script_close_hook);
    vm_open_libraries(vm.L);
    if (!api_register(vm.L)) {
        lua_close(vm.L);
        vm.L = nullptr;
        return false;
    }
    return true;
}

} // namespace

void vm_process_attach() {
    if (!vm.created)
        vm.created = vm_create();
}

void vm_process_detach() {
    if (!vm.created)
        return;
    vm_debugger().shutdown();
    vm_profiler().shutdown();
    vm_guard_close_state(); // the watchdog must not touch the state once it goes
    lua_close(vm.L);
    vm.L = nullptr;
    vm.created = false;
}
