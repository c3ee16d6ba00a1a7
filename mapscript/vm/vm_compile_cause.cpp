// vm_compile_cause.cpp - the cause of a compile failure, followed into
// included files.
#include "vm/vm_compile_cause.h"

#include "hostlua.h"
#include "vm/vm_load.h"
#include "vm/vm_script_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// As deep as the preprocessor follows includes.
constexpr int max_include_depth = 16;

// The line number in "<chunk>:<line>: ..." or 0.
long message_line(const std::string &message, std::string_view display_name) {
    if (message.compare(0, display_name.size(), display_name) != 0 || message.size() <= display_name.size() ||
        message[display_name.size()] != ':')
        return 0;
    return std::strtol(message.c_str() + display_name.size() + 1, nullptr, 10);
}

std::string cause_of(lua_State *L, std::string_view source, std::string_view preprocessed,
                     const std::string &chunk_name, int depth);

// The cause inside the included file `name`, or "" when it compiles alone.
std::string cause_in_include(lua_State *L, const std::string &name, int depth) {
    int32_t length = -1;
    void *buffer = script_open_hook(name.c_str(), &length);
    if (!buffer)
        return {};
    std::string text = length >= 0 ? std::string(static_cast<const char *>(buffer), static_cast<size_t>(length))
                                   : std::string(static_cast<const char *>(buffer));
    script_close_hook(buffer);
    text.resize(std::strlen(text.c_str())); // the text ends at a NUL, as the preprocessor reads it
    char *preprocessed = nullptr;
    std::string cause;
    if (lua_preprocessor(L, text.c_str(), &preprocessed) == 0 && preprocessed)
        cause = cause_of(L, text, preprocessed, "@" + name, depth + 1);
    lua_free(preprocessed);
    return cause;
}

std::string cause_of(lua_State *L, std::string_view source, std::string_view preprocessed,
                     const std::string &chunk_name, int depth) {
    // luaL_loadbuffer would take such text as bytecode, which Lua 5.1 cannot
    // check well enough to load from outside input.
    if (!preprocessed.empty() && preprocessed[0] == LUA_SIGNATURE[0])
        return chunk_name.substr(1) + ":1: compiled chunk given as script text";
    int top = lua_gettop(L);
    if (luaL_loadbuffer(L, preprocessed.data(), preprocessed.size(), chunk_name.c_str()) == 0) {
        lua_settop(L, top);
        return {};
    }
    const char *text = lua_tostring(L, -1);
    std::string message = text ? text : "";
    lua_settop(L, top);

    // On an #include line the error lies in the included text.
    std::string_view display_name = std::string_view(chunk_name).substr(1);
    long line = message_line(message, display_name);
    std::string name(included_at(source, preprocessed, line));
    if (name.empty() || depth >= max_include_depth)
        return message;
    std::string inner = cause_in_include(L, name, depth);
    if (inner.empty())
        return message;
    // Formatted with snprintf: std::to_string of a long would bring in a
    // unique symbol of the C++ library, and the loader would never unload
    // the plug-in again.
    char from[64];
    std::snprintf(from, sizeof from, ":%ld)", line);
    return inner + " (included from " + std::string(display_name) + from;
}

} // namespace

void compile_cause(lua_State *L, const char *source, const char *preprocessed, const char *chunk_name,
                   char *out, size_t out_size) {
    if (out_size == 0)
        return;
    out[0] = '\0';
    if (!L || !source || !preprocessed || !chunk_name || chunk_name[0] != '@')
        return;
    try {
        std::string cause = cause_of(L, source, preprocessed, chunk_name, 0);
        std::snprintf(out, out_size, "%s", cause.c_str());
    } catch (const std::exception &) {
        // Out of memory: the first error line still says what failed.
        out[0] = '\0';
    }
}
