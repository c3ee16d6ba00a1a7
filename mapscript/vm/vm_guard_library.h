// vm_guard_library.h - the standard library functions the runaway guard
// replaces, so that no script code runs where the guard cannot stop it.
//
//   xpcall           the message handler is not run once the entry was
//                    stopped: Lua runs it with hooks off, so a handler that
//                    loops would never end.
//   newproxy         removed: the userdata it makes may get a __gc
//                    metamethod, which Lua also runs with hooks off.
//   coroutine.resume, coroutine.wrap
//                    a coroutine runs under the guard of the thread that
//                    resumes it, also one created while the guard was off,
//                    and none is resumed after a stop.
//   string.find, string.match, string.gmatch, string.gsub
//                    the counted matcher (vm_pattern.h) under the entry's
//                    deadline.
//   string.rep       builds in one block of the state's memory, reading the
//                    deadline between copies; an empty string repeated any
//                    number of times is the empty string at once.
//   table.sort       Lua's own quicksort with its comparisons counted under
//                    the deadline: without an order function it runs no VM
//                    instruction.
// Everything else behaves as Lua 5.1's, error messages included.
//
// Left out of reach: a single VM instruction that works long without
// allocating (comparing two strings of hundreds of MiB); thousands of them
// can pass between two readings of the clock.
//
// Call order: after the standard libraries are opened, before any script.
#pragma once

struct lua_State;

void vm_guard_library_open(lua_State *L);
