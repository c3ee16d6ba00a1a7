// vm_exports.cpp - the guarded exports the game server drives the VM with.
#include "mapscript.h"

#include "vm/vm_call.h"
#include "vm/vm_debugger.h"
#include "vm/vm_profiler.h"
#include "vm/vm_error.h"
#include "vm/vm_guard.h"
#include "vm/vm_load.h"
#include "vm/vm_script_loaders.h"
#include "vm/vm_settings.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// The guard of the four guarded exports: silent before a table was given
// (nothing can be printed without it), then the export's own message while
// the Lua state does not exist.
bool vm_ready(const char *export_name) {
    if (!vm.table_given)
        return false;
    if (!vm.created) {
        if (vm.host.con_printf)
            vm.host.con_printf("%s: VM not initialized!\n", export_name);
        return false;
    }
    return true;
}

// Marks a think in progress for as long as it lasts.
class think_scope {
public:
    think_scope() { vm.thinking = true; }
    ~think_scope() { vm.thinking = false; }
    think_scope(const think_scope &) = delete;
    think_scope &operator=(const think_scope &) = delete;
};

const char *const execute_prefix_format = "this = entity(%d);\n";
const char *const execute_suffix = "\nthis = nil;\n";

// Composes the chunk VM_Execute runs into the execute buffer. A code text too
// long for the buffer is cut so that the suffix still fits.
void compose_execute_chunk(int32_t entity_index, const char *code) {
    char *buffer = vm.execute_buffer;
    std::memset(buffer, 0, vm_execute_size);
    size_t used = 0;
    size_t suffix_length = 0;
    if (entity_index > 0) {
        used = static_cast<size_t>(std::snprintf(buffer, vm_execute_size, execute_prefix_format, entity_index));
        suffix_length = std::strlen(execute_suffix);
    }
    size_t room = vm_execute_size - 1 - used - suffix_length;
    size_t code_length = std::min(std::strlen(code), room);
    std::memcpy(buffer + used, code, code_length);
    used += code_length;
    if (entity_index > 0)
        std::memcpy(buffer + used, execute_suffix, suffix_length);
}

} // namespace

extern "C" {

MAPSCRIPT_API int32_t VM_GiveFuncPtrs(const ms_host_table *table, ms_globals *globals) {
    if (!table || table->table_size != static_cast<intptr_t>(sizeof(ms_host_table)))
        return 0;
    vm.table_given = true;
    std::memcpy(&vm.host, table, sizeof vm.host);
    vm.globals = globals;
    vm_settings_refresh();
    return 1;
}

MAPSCRIPT_API int32_t VM_LoadScript(const char *name) {
    if (!vm_ready("VM_LoadScript"))
        return 0;
    vm_reset_for_load();
    vm_settings_refresh();
    vm_debugger().poll(); // the port opens before the first load, so its main body can be debugged
    vm_profiler().poll();
    return load_script(name) ? 1 : 0;
}

// The host's call of a script function, made frame after frame: the call,
// the protected call and the entry's bookkeeping are inlined into one
// function (flatten), their rare paths staying out of line.
[[gnu::flatten]] MAPSCRIPT_API int32_t VM_CallFunction(const char *name) {
    if (!vm_ready("VM_CallFunction"))
        return 0;
    vm_profile_entry entry(vm_entry_kind::call, name);
    call_script_function(name);
    return 1;
}

MAPSCRIPT_API int32_t VM_Execute(int32_t entity_index, const char *code) {
    if (!vm_ready("VM_Execute"))
        return 0;
    compose_execute_chunk(entity_index, code ? code : "");
    lua_State *L = vm.L;
    // The host may call this from inside a host call that a script function
    // made (fire_targets running a use function): emptying the whole stack
    // would drop that function's arguments while the host still reads them.
    // Everything below the entry level is left alone; called from the host's
    // frame, the entry level is 0 and the stack ends empty.
    int base = lua_gettop(L);
    vm_profile_entry entry(vm_entry_kind::execute, nullptr);
    // The code comes from the level: text only, as every script's load.
    int status = vm_load_text(L, vm.execute_buffer, std::strlen(vm.execute_buffer), vm.execute_buffer);
    if (status == 0)
        status = vm_pcall(L, 0, LUA_MULTRET);
    if (status != 0) {
        vm_error(vm_severity::nonfatal, "failed to load code for execution (\"%s\")\n", vm.execute_buffer);
        report_status(1, vm_severity::fatal);
    }
    lua_settop(L, base);
    return 1;
}

MAPSCRIPT_API int32_t VM_Think(void) {
    if (!vm_ready("VM_Think"))
        return 0;
    // One think per frame: a think the host starts from inside this one (from
    // fire_targets, or from a host call a script made) does nothing, so no
    // walk runs inside another and the periodic function runs once.
    if (vm.thinking)
        return 1;
    think_scope scope;
    vm_debugger().poll();
    vm_profiler().poll();
    vm_profile_frame profiled;
    vm_frame_scope frame; // the frame's script work shares one budget
    fire_due_delayed();
    run_due_timers();
    vm_run_periodic();
    return 1;
}

} // extern "C"
