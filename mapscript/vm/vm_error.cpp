// vm_error.cpp - formatting and printing VM errors.
#include "vm/vm_error.h"

#include "vm/vm_state.h"

#include <cstdarg>
#include <cstdio>

extern "C" {
#include <lua.h>
}

namespace {

const char *const not_a_string = "(error object is not a string)";

void vm_print_error(vm_severity severity, const char *message) {
    if (vm.host.con_printf)
        vm.host.con_printf("*** VM ERROR: %s\n", message);
    if (severity == vm_severity::fatal && vm.host.server_command)
        vm.host.server_command("disconnect\n");
}

} // namespace

void vm_error(vm_severity severity, const char *fmt, ...) {
    // vsnprintf cuts a longer message inside the buffer, terminated.
    char message[vm_error_size];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    vm_print_error(severity, message);
}

int32_t report_status(int32_t status, vm_severity severity) {
    if (status == 0)
        return 0;
    lua_State *L = vm.L;
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return status;
    }
    // lua_tolstring turns a number into text in place; anything else that is
    // not a string gives null. The text is printed through "%s", so '%' signs
    // in it are never read as directives.
    const char *text = lua_tostring(L, -1);
    vm_error(severity, "%s", text ? text : not_a_string);
    lua_pop(L, 1);
    return status;
}
