// vm_guard_library.h - the standard library functions the VM replaces: for
// the runaway guard, so that no script code runs where the guard cannot stop
// it, and so that an error a script catches reads the same with a debugger
// listening (pcall, xpcall and the coroutine functions mend its lines:
// vm_debugger.h).
//
//   xpcall           the message handler runs after the call unwound, as an
//                    ordinary call, and not at all once the entry was
//                    stopped: Lua runs it where the error was raised, with
//                    hooks off after a stop, so a handler that loops would
//                    never end. What a script without the debug library
//                    can see of it stays Lua's.
//   newproxy         removed: the userdata it makes may get a __gc
//                    metamethod, which Lua also runs with hooks off.
//   coroutine.resume, coroutine.wrap
//                    the guard's watchdog is told which thread runs, so a
//                    coroutine is stopped where it runs, also one created
//                    while the guard was off; none is resumed after a stop.
//   string.find, string.match, string.gmatch, string.gsub
//                    the counted matcher (vm_pattern.h), asking the guard
//                    between steps.
//   string.rep       a short result is built on the C stack, a long one in
//                    one block of the state's memory, asking the guard
//                    between copies; an empty string repeated any number
//                    of times is the empty string at once.
//   table.sort       Lua's own quicksort, asking the guard between
//                    comparisons: without an order function it runs no VM
//                    instruction.
// Everything else behaves as Lua 5.1's, error messages included.
//
// Call order: after the standard libraries are opened, before any script.
#pragma once

struct lua_State;

void vm_guard_library_open(lua_State *L);
