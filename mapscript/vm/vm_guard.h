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
// VM_CallFunction, one VM_Execute; or a frame (vm_frame_scope): one
// VM_Think, whose timers, delayed firings and periodic call share one
// budget, so that no server frame holds the server past it. Entries the host
// makes from inside a running one (a use function run by fire_targets)
// share the running entry's budget. Once a frame's time is up, its further
// calls run nothing: the one stop is reported, and the level ends.
//
// The clock is the watchdog's (vm_watchdog.h), on a timer beside the
// server's thread: an entry only tells it that it begins and ends, no hook
// is set while the budget lasts, and the stop comes at the next VM
// instruction after the time is up, whatever the instructions cost.
//
// A stop is sure: once raised, every instruction of the entry raises it
// again, so a script's pcall cannot swallow it; an xpcall message handler,
// which Lua runs with hooks off after a stop, is not run then (the base
// library's xpcall is replaced, vm_guard_library.h); library functions that
// work long without VM instructions (pattern matching, string.rep,
// table.sort) ask vm_guard_check between steps, and any other library call
// ends within the time its input, bounded by the memory budget, takes.
//
// Pitfall: a host function that blocks is outside the guard's reach; the
// stop comes when it returns.
#pragma once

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

// One server frame (VM_Think) for as long as it lives: the protected calls
// made inside it share its time budget. Not a protected call: the memory
// budget opens only in the calls.
class vm_frame_scope {
public:
    vm_frame_scope();
    ~vm_frame_scope();
    vm_frame_scope(const vm_frame_scope &) = delete;
    vm_frame_scope &operator=(const vm_frame_scope &) = delete;
};

// Call when vm.L is a new state, before any entry; and before it closes.
void vm_guard_new_state();
void vm_guard_close_state();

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

// The clients above the VM that want Lua's call, return or line events:
// Lua keeps one hook per thread, so the guard's hook hands each client the
// events of its mask (the watchdog's count is the guard's own). `mask`
// (LUA_MASKCALL, LUA_MASKRET, LUA_MASKLINE) counts from now on, on the main
// thread and on the thread running script code; a null hook or 0 takes the
// client's off again. Safe inside a hook. Each event costs the clients'
// hooks and nothing else: with no client, no hook is set, and while one
// client alone has events, Lua calls its hook itself.
//
// Pitfall: so a client's hook may see an event outside its mask: the count
// event of a stop, when the watchdog sets the guard's hook while the
// server's thread sets the client's (Lua writes a hook's fields one by
// one). It hands every event other than a call, a return or a line to
// vm_guard_other_event, which raises the stop when one is due.
enum vm_hook_client { vm_hook_debugger, vm_hook_profiler, vm_hook_clients };
void vm_guard_set_event_hook(vm_hook_client client, void (*hook)(lua_State *L, lua_Debug *ar), int mask);
void vm_guard_other_event(lua_State *L, lua_Debug *ar);

// While `wanted`, every entry adds a message handler that hands the error
// to the debugger (mapscript::debug::on_error) before the call stack is
// added; the debugger sets it when a client asks to stop on errors or a
// loaded script's included code has lines of its own.
void vm_guard_set_debug_errors(bool wanted);

// While paused (the debugger holds the script at a breakpoint), the running
// entry's time does not count: the time a script stood paused is not the
// script's.
void vm_guard_pause(bool paused);

// Marks L as the thread running script code (coroutine resume) and returns
// the one marked before, to be put back when L yields or ends.
lua_State *vm_guard_running_thread(lua_State *L);
