// vm_debugger.cpp - the debugger's table in force, and the defaults of a VM
// without one.
#include "vm/vm_debugger.h"

namespace {

void no_poll() {}
void no_error(lua_State *) {}
void no_mending(lua_State *, int) {}
bool no_reline(const char *, const char *, const char *, const char *, const char *, size_t, std::string &) {
    return false;
}
int own_line(const char *, int line) { return line; }
void no_print(const char *) {}
void no_shutdown() {}

constexpr vm_debugger_hooks none = {no_poll, no_error, no_mending, no_reline, own_line, no_print, no_shutdown};

// Constant-initialised, so a table given by another file's static
// initialiser is never overwritten by this one's.
const vm_debugger_hooks *in_force = &none;

} // namespace

void vm_set_debugger(const vm_debugger_hooks *hooks) { in_force = hooks ? hooks : &none; }

const vm_debugger_hooks &vm_debugger() { return *in_force; }
