// vm_debugger.h - what the VM tells a script debugger and asks of it: a
// table of functions that the debugger (mapscript/debug, a layer above the
// VM) hands in, so that the VM calls it without knowing it.
//
// Until a table is given, and after a null one, the VM runs with defaults
// that do nothing (a script's lines are its own, nothing is polled or
// kept). The debugger registers its table during static initialisation,
// before any export can run.
//
// Call order, as the VM makes it: poll() from VM_Think and VM_LoadScript;
// script_loaded() after a script compiled, before its main body runs;
// on_error() from an entry's message handler, while the debugger asked for
// it (vm_guard_set_debug_errors); mend_message() for every error a script
// catches; shown_line() for every line a message or
// call stack names; script_print() for every line a script prints;
// shutdown() before the Lua state closes.
#pragma once

#include <cstddef>
#include <string>

struct lua_State;

struct vm_debugger_hooks {
    // Serves the debugger's clients. Never blocks.
    void (*poll)();
    // The error value at index 1, the stack as it was where it was raised.
    void (*on_error)(lua_State *L);
    // Gives the error message at `index` the lines it has without a
    // debugger; for errors a script catches (pcall, xpcall, resume).
    void (*mend_message)(lua_State *L, int index);
    // True when the script is to load `relined` instead of `chunk` (the
    // debugger gives included code lines of its own).
    bool (*script_loaded)(const char *chunk_name, const char *path, const char *source, const char *preprocessed,
                          const char *chunk, size_t size, std::string &relined);
    // The line of the script itself that line `line` of a function from
    // `source` (Lua's chunk name) stands on.
    int (*shown_line)(const char *source, int line);
    void (*script_print)(const char *text);
    void (*shutdown)();
};

// Null puts the defaults back.
void vm_set_debugger(const vm_debugger_hooks *hooks);

// The table in force; never null.
const vm_debugger_hooks &vm_debugger();
