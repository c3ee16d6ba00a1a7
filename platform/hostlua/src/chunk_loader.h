// chunk_loader.h - loading a binary chunk under a name given at load time.
//
// Lua 5.1 keeps the source name inside the chunk, and that name, not the one
// given to lua_load, is what run-time errors show. The chunk is compiled
// before its name is known, so the loader rewrites the main function's
// source name (nested functions inherit it) before handing the chunk to Lua.
#pragma once

#include <cstddef>

struct lua_State;

namespace hostlua {

// Like lua_load: 0 with the function pushed, or a status with the message
// pushed. Anything without the binary signature is refused.
int load_binary_chunk(lua_State *L, const char *chunk, size_t size, const char *chunk_name);

} // namespace hostlua
