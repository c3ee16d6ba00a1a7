// chunk_globals.h - the global variables a compiled Lua 5.1 chunk reads and
// writes, with their lines, read straight from the chunk's bytes (the format
// lua_dump writes), so no interpreter internals are needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mscheck {

struct global_access {
    std::string name;
    int line = 0;
    bool write = false;
};

// Every GETGLOBAL and SETGLOBAL of the chunk and its nested functions, in
// the order of the chunk. False when the bytes are not a Lua 5.1 chunk of
// the expected shape (then `out` holds what was read so far).
bool read_chunk_globals(std::string_view chunk, std::vector<global_access> &out);

} // namespace mscheck
