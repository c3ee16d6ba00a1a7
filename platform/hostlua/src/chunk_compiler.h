// chunk_compiler.h - Lua source to a Lua 5.1 binary chunk.
#pragma once

#include <string>
#include <string_view>

struct lua_State;

namespace hostlua {

// The source name compiled into every chunk. It is what compile errors show
// ("script:3: ...") and it is replaced by the real name when the chunk is
// loaded (chunk_loader.h).
inline constexpr const char *compiled_source_name = "=script";

// Compiles `text` and appends the binary chunk to `chunk`. Returns 0, or a
// Lua status with `fault` set to Lua's message. The Lua stack is left as it
// was.
int compile_chunk(lua_State *L, std::string_view text, std::string &chunk, std::string &fault);

} // namespace hostlua
