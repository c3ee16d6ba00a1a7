// debug_chunk_lines.h - the line numbers inside a compiled Lua 5.1 chunk.
//
// A compiled chunk keeps, for each function, the line it was defined on,
// its last line, and one line per VM instruction. The debugger gives code
// from included files lines of its own by rewriting these numbers in the
// chunk the script loads, nothing else: the instructions, constants and
// names stay byte for byte.
//
// Layout (lundump.c of Lua 5.1): a 12-byte header giving the sizes of int,
// size_t, Instruction and lua_Number, then the main function; a function is
// source, linedefined, lastlinedefined, four bytes, code, constants, nested
// functions, lineinfo, local variables, upvalue names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mapscript::debug {

// Where one function's numbers sit in the chunk.
struct ChunkFunction {
    size_t linedefined_at = 0;      // offsets of the two ints
    size_t lastlinedefined_at = 0;
    size_t code_at = 0, code_bytes = 0;      // the instructions
    size_t constants_at = 0, constants_bytes = 0;
    size_t lineinfo_at = 0;         // the first of `instructions` ints
    size_t instructions = 0;
};

struct ChunkLayout {
    size_t int_size = 0;
    bool little_endian = true;
    std::vector<ChunkFunction> functions; // the main function first, then depth first
};

// Reads the layout of a chunk; false when it is not a Lua 5.1 chunk this
// reader understands (the debugger then leaves it alone).
bool read_chunk_layout(const std::string &chunk, ChunkLayout &layout);

// True when two chunks hold the same functions, instructions and constants
// (their lines may differ).
bool same_code(const std::string &a, const ChunkLayout &la, const std::string &b, const ChunkLayout &lb);

// Reads and writes the int at `at`.
int32_t chunk_int(const std::string &chunk, const ChunkLayout &layout, size_t at);
void set_chunk_int(std::string &chunk, const ChunkLayout &layout, size_t at, int32_t value);

} // namespace mapscript::debug
