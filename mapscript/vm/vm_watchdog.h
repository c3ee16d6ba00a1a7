// vm_watchdog.h - the clock of the runaway guard: a timer beside the
// server's thread that watches the running entry into script code and, once
// its budget is spent, sets Lua's hook on the thread running script code, so
// that the script stops at its next VM instruction, whatever each
// instruction costs.
//
// The server's thread only says what runs: an entry begins and ends (one
// store each, no clock reading, no hook on the way); the watchdog reads the
// clock itself, every tick_ms(budget) milliseconds. An entry is seen at the
// first tick after it began and its time counts from there, so a stop never
// comes before the budget is spent, and at most two ticks (plus the
// system's delay in waking the timer) after.
//
// The timer is started at the first entry with a budget and stopped by
// vm_watchdog_shutdown; no entry, no work (a tick reads two words and
// returns). It is the one thread of the plug-in: a count hook alone cannot
// bound one instruction or library call that works for many milliseconds.
//
// Setting a Lua hook from another thread is what the interpreter allows
// asynchronously (its own command line does it from a signal handler): the
// hook fields are plain words read at each instruction. The one hazard is a
// coroutine that ends while the watchdog sets its hook; the switch back from
// a coroutine (vm_watchdog_switch_thread) waits for a hook being set, which
// takes nanoseconds and happens only after a budget ran out.
//
// Call order: vm_watchdog_new_state(L) when the state is made;
// vm_watchdog_enter/leave around the outermost entry; vm_watchdog_shutdown()
// before the state closes.
#pragma once

#include <cstdint>

struct lua_State;
struct lua_Debug;

using vm_watchdog_hook = void (*)(lua_State *L, lua_Debug *ar);

// The state whose main thread is watched (null: none), and the hook the
// watchdog sets with a count of 1 and `mask` when an entry's time is up.
void vm_watchdog_new_state(lua_State *L, vm_watchdog_hook hook);
void vm_watchdog_set_mask(int mask);

// The outermost entry begins, with `budget_ms` (above 0) to run; it ends.
void vm_watchdog_enter(uint32_t budget_ms);
void vm_watchdog_leave();

// True when the running entry's time is up. One load: library functions
// that loop without VM instructions ask it as often as they like.
bool vm_watchdog_expired();

// While paused (the debugger holds the script at a breakpoint), the running
// entry's time does not count.
void vm_watchdog_pause(bool paused);

// Marks L as the thread running script code (a coroutine resumed, or the
// resumer again when it yields or ends) and returns the one marked before.
// Null: the main thread.
lua_State *vm_watchdog_switch_thread(lua_State *L);

// Stops the timer; no tick runs after it returns.
void vm_watchdog_shutdown();

// Milliseconds between two ticks for a budget: an eighth of it, so that a
// stop comes within a quarter of the budget past it, held between 2 ms (the
// tick's own cost stays unmeasurable) and 10 ms (a stop within some 25 ms
// of any budget; an idle server wakes the timer 100 times a second, for a
// few hundred nanoseconds each).
unsigned vm_watchdog_tick_ms(uint32_t budget_ms);
