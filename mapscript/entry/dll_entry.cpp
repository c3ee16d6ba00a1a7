// dll_entry.cpp - the library's load and unload hooks: process attach creates
// the Lua state, process detach closes it. Built into the shared library only;
// tests drive vm_process_attach/detach themselves.
#include "vm/vm_state.h"

namespace {

__attribute__((constructor)) void mapscript_process_attach() { vm_process_attach(); }
__attribute__((destructor)) void mapscript_process_detach() { vm_process_detach(); }

} // namespace
