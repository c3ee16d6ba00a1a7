// vm_settings.h - the host console variables that tune the VM's diagnostics.
//
//   ms_traceback          1 (any value above 0): errors of script calls print the call stack too;
//                         0 (also when the host has no such variable): the
//                         error line alone.
//   ms_script_budget_ms   milliseconds one entry into script code may run
//                         before it is stopped; 0 switches the guard off.
//                         Without the variable: 5000.
//   ms_script_memory_mb   megabytes the script's Lua state may hold while
//                         script code runs; 0: no budget. Without the
//                         variable: 256.
//   ms_debug_port         TCP port of 127.0.0.1 the script debugger listens
//                         on; 0 (also without the variable): no debugger.
//   ms_debug_token        the token a debugger client must give; empty
//                         (also without the variable): a fresh random one.
//   ms_profile            1 (any value above 0): the script profiler records,
//                         from the next server frame or script load; back to
//                         0 it stops and reports (mapscript/profile).
//   ms_profile_file       where a stopped profile is written: <file>.txt,
//                         <file>.json (the viewer's format) and <file>.svg;
//                         empty: the report goes to the console.
//
// The variables are the server operator's. Scripts cannot set or create them
// (vm_cvar.h); only the host can tell the operator's console lines from a
// modification's, so a host that registers them must refuse them to lines
// the modification ships (the dev host does). A host that does not register
// them leaves the VM's own stand-ins below in force, which no console line
// reaches: the defaults hold.
//
// The variables belong to the host. Their records are looked up when a table
// is given and before every script load, and read in place on every use, so
// a changed value counts at once; a variable the host creates later counts
// from the next script load. A use compares the value with the one it last
// converted and converts only a changed one: every entry into script code
// reads the budgets.
#pragma once

#include <cstddef>
#include <cstdint>

// Default budget of one entry into script code, in milliseconds.
constexpr uint32_t vm_default_budget_ms = 5000;

// Default memory budget in MiB. A large level's script holds a few MiB and
// the VM itself some hundred KiB; 256 is far past any honest script (even
// one that builds a string of 80 MiB, twice over while it builds it) and
// still leaves a 32-bit server most of its address space.
constexpr uint32_t vm_default_memory_mb = 256;

// Looks the host's variables up again.
void vm_settings_refresh();

bool vm_traceback_wanted();

// The budget in milliseconds, 0 when the guard is off. A value that is not a
// number, or negative, gives the default; a huge one is held at a day.
uint32_t vm_budget_ms();

// The memory budget in bytes, 0 when there is none. A value that is not a
// number, or negative, gives the default; a huge one is held at what a size
// can count.
size_t vm_memory_budget_bytes();

// The debugger's port, 0 when off. A value that is not a whole port number
// (negative, fractional, past 65535) counts as off.
uint16_t vm_debug_port();

// The token set by the host, or "" for a fresh one.
const char *vm_debug_token();

// Whether the operator wants the profiler recording; read when the VM polls.
bool vm_profile_wanted();

// The base name the operator set for the profile's files, or "".
const char *vm_profile_file();
