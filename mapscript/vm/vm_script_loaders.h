// vm_script_loaders.h - every way a script turns text into code: loadstring,
// load, loadfile, dofile, and the host's VM_Execute.
//
// Only Lua source text is loaded. Lua 5.1's loader does not verify
// bytecode, so a crafted binary chunk can crash the process or read its
// memory; any chunk whose first byte is the binary signature's is refused
// with "attempt to load a binary chunk", and string.dump, which would make
// one, is removed.
//
//   loadstring(s [, name])  as Lua's, for source text.
//   load(f [, name])        as Lua's; the first byte of the first piece that
//                           is not empty decides, whichever piece that is.
//   loadfile(name)          reads "scripts/<name>" through the host's file
//   dofile(name)            hook, preprocessed as #include reads a file (with
//                           SERVERDLL defined), never from anywhere else.
//                           The name is relative and plain: no leading '/',
//                           no '\\' or ':', no ".." component, no device
//                           name of Windows ("con.lua"). A refused name
//                           fails before any file is touched, so the error
//                           says nothing about files outside. The name is
//                           required (Lua's reads standard input without one).
//                           Failures: "cannot open <name>" (missing,
//                           unreadable, too long), "cannot open <name> (not a
//                           script name)", "<name>:<line>: <cause>" (the
//                           preprocessor's or the compiler's).
//
// The parser runs no VM instructions, and some of its work grows with the
// square of the text (a long chain of elseif, and or break patches one jump
// list over and over): text reaches it in pieces, with the runaway guard's
// check before each, so a load is stopped as promptly as a loop.
//
// Call order: vm_script_loaders_open after the standard libraries are open.
#pragma once

#include <cstddef>

struct lua_State;

// The one message for a refused binary chunk, as Lua's text-only loaders say.
extern const char *const binary_chunk_refused;

// Like luaL_loadbuffer for source text only: 0 with the function pushed, or a
// status with the message pushed (a binary chunk: LUA_ERRSYNTAX and
// binary_chunk_refused). Raises nothing, also when the guard stops the load.
int vm_load_text(lua_State *L, const char *text, size_t size, const char *chunk_name);

// Replaces loadstring, load, loadfile and dofile in the globals and removes
// string.dump.
void vm_script_loaders_open(lua_State *L);
