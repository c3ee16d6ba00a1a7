// vm_memory.h - the Lua state's allocator and the memory budget of script
// code (ms_script_memory_mb).
//
// The allocator counts the bytes the state holds. While script code runs in
// an entry (vm_entry_scope), a request that would take the count past the
// budget is refused: Lua turns that into an ordinary "not enough memory"
// error of the script, which ends the level like any error of an entry, and
// the garbage the script left is collected when the entry ends. Outside
// script code (the VM's own pushes between calls, registration, loading a
// chunk) nothing is refused: Lua has no protected call around those, and a
// refusal there would end the process.
//
// The bookkeeping is an add and a compare per allocation (bench/mapscript_guard
// times a table build through the plug-in beside a bare Lua state).
#pragma once

#include <cstddef>

// lua_Alloc for lua_newstate; `ud` is unused.
void *vm_memory_alloc(void *ud, void *ptr, size_t old_size, size_t new_size);

// Bytes the state holds now.
size_t vm_memory_in_use();

// The outermost entry into script code (vm_entry_scope) opens the budget in
// force (vm_memory_budget_bytes) and closes it when it ends; entries nested
// in it run on the same budget and call neither. When the budget closes
// after a refusal, the state's garbage is collected.
void vm_memory_open();
void vm_memory_close();
