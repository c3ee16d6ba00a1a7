// vm_bounded_library.h - the standard library functions that crash, overflow
// or work without bound on arguments a script can pass, in versions that
// cannot; each behaves as Lua 5.1's otherwise, error messages included.
//
//   unpack        the widest ranges (unpack({}, 0, 2^31 - 1)) overflow Lua's
//                 count of results, the compiler drops the check of that
//                 count, and the stack is overrun: "too many results to
//                 unpack" instead.
//   table.insert  a position far below 1 moves up to 2^31 entries without a
//                 VM instruction or an allocation (some 20 s); the runaway
//                 guard's check comes every few thousand moves.
//   math.random   the width of the interval (m, n) overflows an int for the
//                 widest ones: (0, 2^31 - 1) gave negative numbers and
//                 (-2^31, 2^31 - 1) always -2^31; it is counted in a double,
//                 so every other interval gives the very same numbers.
//   string.gfind  Lua's own matcher, still reachable under this old name of
//                 gmatch; it recurses into a C stack overflow on a long
//                 pattern of optional items and backtracks unseen by the
//                 guard. It is now string.gmatch itself (vm_pattern.h).
//
// Every other function of the base, string, table, math and coroutine
// libraries was tried with the extreme arguments a script can make (the
// ends of the int range, huge and negative counts, bases, levels, widths,
// inputs as large as the memory budget allows) and needs nothing: its work
// is linear in a bounded input, and the guard stops a loop of such calls at
// its next instruction.
//
// Call order: after vm_guard_library_open, whose string.gmatch gfind takes.
#pragma once

struct lua_State;

void vm_bounded_library_open(lua_State *L);
