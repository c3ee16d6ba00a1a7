// vm_compile_cause.h - why a script did not compile, as "file:line: message".
//
// The host Lua library's compiler only says that it failed. The cause comes
// from compiling the preprocessed text once more with plain luaL_loadbuffer,
// so it works with any host library. An included file is joined onto its
// #include line, so an error there first names that line; the included file
// is then read through the script file hook, preprocessed and compiled alone,
// and when that fails too, the message names the included file and its line:
//   "doors.lua:4: '=' expected near 'x' (included from intro:2)"
#pragma once

#include <cstddef>

struct lua_State;

// Writes the cause into `out` (cut to fit, always terminated). `source` is the
// text before preprocessing, `preprocessed` what the preprocessor made of it,
// `chunk_name` the name Lua gives the chunk ("@intro"). Empty when plain Lua
// compiles the text. The Lua stack is left as it was; nothing is raised.
void compile_cause(lua_State *L, const char *source, const char *preprocessed, const char *chunk_name,
                   char *out, size_t out_size);
