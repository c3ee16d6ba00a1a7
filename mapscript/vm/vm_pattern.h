// vm_pattern.h - string.find, string.match, string.gmatch and string.gsub over
// a pattern matcher whose work is counted.
//
// Lua's own matcher backtracks without bound and runs no VM instructions, so
// a count hook never sees it: string.find(string.rep("a", 40),
// string.rep("a*", 12) .. "b") runs for hours. This one gives the same
// results and error messages as Lua 5.1's, and after every
// pattern_steps_per_check steps of work (a pattern item tried, a character
// scanned) it calls the check function given at registration, which may
// raise a Lua error to stop the match.
//
// It also bounds its recursion: a match nested deeper than
// pattern_max_depth items fails with "pattern too complex", where Lua 5.1's
// would run the C stack out on a long pattern of optional items.
//
// Call order: pattern_register once per state, after luaopen_string.
//
// Pitfall: the check raises with longjmp through the matcher, so the matcher
// keeps nothing that needs clean-up on the C stack.
#pragma once

struct lua_State;

// Called every pattern_steps_per_check steps; returns to go on, raises to
// stop. Null: no check.
using pattern_check_fn = void (*)(lua_State *L);

// A step is a few nanoseconds, so the check comes every ten microseconds or
// so; cheap beside the work, and prompt beside any budget in milliseconds.
constexpr int pattern_steps_per_check = 4096;

// Nested pattern items one match may hold open (optional items, repetitions
// and captures in a row). Each costs a frame of the matcher on the server's
// C stack, some 160 bytes on x86-64 (measured: a match of 1000 optional
// items runs in a 256 KiB stack, one of 2000 needs 384 KiB), so 1000 of
// them take some 160 KiB and leave most of a Windows thread's 1 MiB to the
// host and to Lua's own C calls. Lua 5.1 has no bound and runs the stack
// out; 1000 items are far past any pattern written by hand.
constexpr int pattern_max_depth = 1000;

// Puts the four functions into the table at `string_table` (an absolute
// index), replacing Lua's, with `check` as their step check.
void pattern_register(lua_State *L, int string_table, pattern_check_fn check);
