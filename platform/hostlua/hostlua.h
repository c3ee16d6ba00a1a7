/* hostlua.h - the extra functions the host's Lua library offers besides the
 * Lua 5.1 API: a line preprocessor, a bytecode compiler and loader, file hooks
 * and the release of the buffers they hand out.
 *
 * On Linux this library is linked statically into the module that uses it;
 * its symbols stay inside that module. On Windows it is, with Lua 5.1 itself,
 * the host's Lua DLL, which exports these functions and the Lua API.
 *
 * Call order, as a script loader uses it:
 *   lua_setfileiofn(open, close);              once, before any #include
 *   lua_preprocessor_define(L, "NAME", "");    per symbol, per Lua state
 *   lua_preprocessor(L, text, &pre);           0 and pre != NULL on success
 *   size = lua_compile(L, pre, &chunk, 1);     0 on failure
 *   luaL_loadbinary(L, chunk, size, "@name");  0 and the function pushed
 *   lua_free(pre); lua_free(chunk);
 *
 * Pitfalls:
 * - Buffers from lua_preprocessor and lua_compile belong to the caller and go
 *   back through lua_free, never through free() of another runtime.
 * - The preprocessor works on whole lines and never substitutes a defined
 *   name inside code: #define only makes names visible to #ifdef/#ifndef.
 * - A line whose first non-blank character is '#' followed by a directive
 *   word (define, undef, ifdef, ifndef, else, endif, include) is a directive
 *   unless it lies inside a multi-line Lua string or comment. Any other line
 *   is Lua, also one that starts with the length operator ("#t > 0 and ...");
 *   a misspelt directive therefore fails to compile, with its line.
 * - Lines keep their numbers: directive lines and excluded lines stay as
 *   empty lines, and an included file is joined onto its #include line, so
 *   errors in included code name the #include line of the including text.
 * - One lua_preprocessor call expands at most 1000 #include lines and reads
 *   at most 8 MiB of text, its own included; past either it fails
 *   (LUA_ERRSYNTAX, LUA_ERRMEM) with a cause naming the file, the line and
 *   the limit. Files that include each other many times over cannot make it
 *   run for hours.
 * - Failures of lua_preprocessor and lua_compile leave their cause, with file
 *   and line, in lua_preprocessor_error(L). The top-level text is called
 *   "script" there; included files are called by their name as written. A
 *   compile error on an #include line of the last preprocessed text is
 *   traced into the included file when that file fails to compile alone:
 *   "part.lua:3: ... (included from script:2)".
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && defined(HOSTLUA_BUILD)
#define HOSTLUA_API __declspec(dllexport)
#elif defined(_WIN32)
#define HOSTLUA_API __declspec(dllimport)
#else
#define HOSTLUA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct lua_State lua_State;

/* Reads a whole file for #include: returns a buffer holding *length bytes
 * (the text ends at the first NUL byte within them, if any), or null when the
 * file cannot be read. The name is passed exactly as written in the #include
 * line. */
typedef void *(*lua_file_open_fn)(const char *name, int32_t *length);
/* Gives back a buffer that the open hook returned. */
typedef void (*lua_file_close_fn)(void *buffer);

/* Sets the file hooks for every Lua state of the process. Null hooks make
 * every #include fail. Not synchronised with preprocessing on other threads:
 * set them once at start-up. */
HOSTLUA_API void lua_setfileiofn(lua_file_open_fn open_hook, lua_file_close_fn close_hook);

/* Defines `name` (with `value`, null meaning "") for every later
 * lua_preprocessor call on L, until the state is closed. Defining a name again
 * replaces its value. A null L or name is ignored. */
HOSTLUA_API void lua_preprocessor_define(lua_State *L, const char *name, const char *value);

/* Preprocesses the NUL-terminated `text`. On success returns 0 and sets *out
 * to a NUL-terminated text that has exactly as many lines as `text`; on
 * failure returns LUA_ERRSYNTAX (bad directive, bad arguments), LUA_ERRFILE
 * (an #include that cannot be read) or LUA_ERRMEM, and sets *out to null.
 * #define and #undef inside the text last for this call only. */
HOSTLUA_API int lua_preprocessor(lua_State *L, const char *text, char **out);

/* Compiles the NUL-terminated Lua source `text` to a Lua 5.1 binary chunk.
 * Returns the chunk's size and sets *chunk to it; on a syntax error returns 0
 * and sets *chunk to null. `flags` is reserved (callers pass 1): chunks always
 * keep their debug information, so messages carry line numbers. The Lua stack
 * is left as it was. */
HOSTLUA_API size_t lua_compile(lua_State *L, const char *text, char **chunk, int flags);

/* Loads a chunk from lua_compile like lua_load: returns 0 and pushes the
 * chunk's function, or returns nonzero and pushes an error message. Messages
 * raised while the function runs name `chunkname` ("@intro.lua" gives
 * "intro.lua:3: ..."). Anything that is not a binary chunk is refused. */
HOSTLUA_API int luaL_loadbinary(lua_State *L, const char *chunk, size_t size, const char *chunkname);

/* Releases a buffer from lua_preprocessor or lua_compile; null is accepted. */
HOSTLUA_API void lua_free(void *buffer);

/* The cause of the last lua_preprocessor or lua_compile failure on L, as
 * "file:line: message"; "" when the last such call succeeded or there was
 * none. Valid until the next call on L or until L is closed. */
HOSTLUA_API const char *lua_preprocessor_error(lua_State *L);

#ifdef __cplusplus
}
#endif
