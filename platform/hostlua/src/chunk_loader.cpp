// chunk_loader.cpp - signature check, source-name rewrite and lua_load.
#include "chunk_loader.h"

#include <cstring>
#include <string>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace hostlua {

namespace {

// Lua 5.1's chunk header: signature, version, format, endianness, and the
// sizes of int, size_t, instruction and number, and the integral flag.
constexpr size_t header_size = 12;
constexpr size_t endianness_offset = 6;
constexpr size_t size_t_width_offset = 8;
// The main function's source name follows the header as a size_t length
// (counting its NUL) and the bytes.
constexpr size_t source_offset = header_size;

const char *const default_chunk_name = "?";

// The name as Lua shows it in loader messages: without a leading '@' or '='.
const char *display_name(const char *chunk_name) {
    if (chunk_name[0] == '@' || chunk_name[0] == '=')
        return chunk_name + 1;
    return chunk_name;
}

bool has_signature(const char *chunk, size_t size) {
    size_t length = std::strlen(LUA_SIGNATURE);
    return chunk && size >= length && std::memcmp(chunk, LUA_SIGNATURE, length) == 0;
}

bool native_layout(std::string_view chunk) {
    const unsigned int one = 1;
    char little_endian = *reinterpret_cast<const char *>(&one);
    return chunk.size() >= header_size && chunk[endianness_offset] == little_endian &&
           static_cast<unsigned char>(chunk[size_t_width_offset]) == sizeof(size_t);
}

// The chunk with its source name replaced by `name`. A chunk whose header
// does not match this machine or that ends inside the name is returned
// unchanged: Lua's loader then reports it precisely.
std::string with_source_name(std::string_view chunk, std::string_view name) {
    if (!native_layout(chunk) || chunk.size() < source_offset + sizeof(size_t))
        return std::string(chunk);
    size_t old_length = 0;
    std::memcpy(&old_length, chunk.data() + source_offset, sizeof old_length);
    size_t rest = source_offset + sizeof(size_t);
    if (old_length > chunk.size() - rest)
        return std::string(chunk);
    size_t new_length = name.size() + 1;
    std::string patched(chunk.substr(0, source_offset));
    patched.append(reinterpret_cast<const char *>(&new_length), sizeof new_length);
    patched.append(name);
    patched.push_back('\0');
    patched.append(chunk.substr(rest + old_length));
    return patched;
}

} // namespace

int load_binary_chunk(lua_State *L, const char *chunk, size_t size, const char *chunk_name) {
    if (!chunk_name)
        chunk_name = default_chunk_name;
    if (!has_signature(chunk, size)) {
        // Only C data is live here: a Lua error raised by the push would
        // skip C++ destructors.
        lua_pushfstring(L, "%s: not a precompiled chunk", display_name(chunk_name));
        return LUA_ERRSYNTAX;
    }
    std::string patched = with_source_name(std::string_view(chunk, size), chunk_name);
    return luaL_loadbuffer(L, patched.data(), patched.size(), chunk_name);
}

} // namespace hostlua
