// vm_guard.h - the runaway-script guard and the protected entry into script
// code.
//
// A script that runs longer than its budget (ms_script_budget_ms) in one
// entry into script code is stopped with an error naming where it was:
//   "intro:7: function 'spin' ran longer than 5000 ms and was stopped"
// The error goes the way of any script error, so for the host's calls it is
// a fatal VM error and the level ends instead of the server hanging.
//
// An entry is the outermost protected call: the main body of a script, one
// VM_CallFunction, one VM_Execute, one timer or periodic call of VM_Think.
// Entries the host makes from inside a running one (a use function run by
// fire_targets) share the running entry's budget. Coroutines the script
// creates while the guard is on carry it with them.
//
// The clock is read once per many thousand VM instructions and never on the
// way into a call; the budget's clock starts at the first reading, a few
// microseconds into the entry. The cost is the interpreter's own: once a
// count hook is set, Lua 5.1 counts every instruction: some 10 to 20 percent
// on a tight loop of small Lua calls, about 1 percent on a loop of script API
// calls and on the host's calls of short functions (bench/mapscript_guard).
//
// A stop is sure: once raised, every instruction of the entry raises it
// again, so a script's pcall cannot swallow it; an xpcall message handler,
// which Lua runs with hooks off, is not run after a stop (the base library's
// xpcall is replaced, vm_guard_library.h); and library functions that work
// long without VM instructions (pattern matching, string.rep, table.sort)
// read the same deadline through vm_guard_check; and large blocks allocated
// read it too (vm_guard_poll).
//
// Pitfall: the guard sees only Lua code and the library functions named
// above. A host function that blocks is outside its reach.
#pragma once

#include <cstdint>

struct lua_State;
struct lua_Debug;

// lua_pcall(L, nargs, nresults, 0) as an entry into script code: guarded, and
// with the stack handler when ms_traceback asks for it (and when the
// debugger stops on errors: it then sees the error where it was raised). `entry_name` names the
// called function in the guard's message where Lua knows no name for it (a
// function the host calls by name). Returns the status; on failure the error
// value is on top, as lua_pcall leaves it.
int vm_pcall(lua_State *L, int nargs, int nresults, const char *entry_name = nullptr);

// Marks an entry into script code that does not go through vm_pcall (a
// lua_cpcall) for as long as it lives: the time budget runs, and the memory
// budget applies (vm_memory.h). Only a protected call may run inside it: an
// allocation refused outside one would end the process.
class vm_entry_scope {
public:
    explicit vm_entry_scope(const char *entry_name = nullptr);
    ~vm_entry_scope();
    vm_entry_scope(const vm_entry_scope &) = delete;
    vm_entry_scope &operator=(const vm_entry_scope &) = delete;
};

// The guard keeps whether its hook is set on vm.L rather than asking the
// state on every entry: call this when vm.L is a new state, which has none.
void vm_guard_new_state();

// True when the running entry's time ran out: nothing of the script may run
// again in it.
bool vm_guard_stopped();

// Pushes the message of the stop.
void vm_guard_push_stop(lua_State *L);

// For library functions that run long without VM instructions: raises the
// stop when the running entry's time is up (reading the clock), and returns
// at once outside an entry or without a budget. The message names the
// innermost Lua function, where the library function was called.
void vm_guard_check(lua_State *L);

// For work the count hook cannot see coming: one instruction or library call
// that copies a large block (a concatenation, string.sub of a long string,
// table.concat) may take milliseconds, so thousands of them could pass
// between two readings of the clock. The allocator calls this for every
// large block: it reads the clock and, when the entry's time is up, makes
// the next instruction of the running thread raise the stop. Raises nothing
// itself, so it is safe inside the allocator.
void vm_guard_poll();

// The script debugger's hook shares the guard's: Lua keeps one hook per
// thread, so the guard's hook passes every event but its count to `hook`.
// `mask` (line, call, return events) is added to the guard's own from now
// on, on the main thread and on the thread running script code; null and 0
// take it off again. Safe inside a hook.
void vm_guard_set_debug_hook(void (*hook)(lua_State *L, lua_Debug *ar), int mask);

// While `wanted`, every entry adds a message handler that hands the error
// to the debugger (mapscript::debug::on_error) before the call stack is
// added; the debugger sets it when a client asks to stop on errors or a
// loaded script's included code has lines of its own.
void vm_guard_set_debug_errors(bool wanted);

// Moves the running entry's deadline on by `ticks` of the perf counter: the
// time a script stood paused in the debugger is not the script's.
void vm_guard_extend(int64_t ticks);

// Marks L as the thread running script code (coroutine resume) and returns
// the one marked before, to be put back when L yields or ends.
lua_State *vm_guard_running_thread(lua_State *L);
