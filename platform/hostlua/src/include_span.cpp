// include_span.cpp - following a compile error into an included file.
#include "include_span.h"

#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace hostlua {

namespace {

// The line of "<file_name>:<line>: ...", or 0.
int fault_line(const std::string &fault, std::string_view file_name) {
    // The length test comes first so that the index just past the name is in range for the ':'
    // test below.
    if (fault.size() <= file_name.size() || fault.compare(0, file_name.size(), file_name) != 0 ||
        fault[file_name.size()] != ':')
        return 0;
    // strtol stops at the first non-digit, so "script:12: x" gives 12. Text with no digits after
    // the colon gives 0, which the caller takes as no line.
    return static_cast<int>(std::strtol(fault.c_str() + file_name.size() + 1, nullptr, 10));
}

} // namespace

std::string fault_in_includes(lua_State *L, const std::string &fault, std::string_view file_name,
                              const std::vector<IncludeSpan> &spans) {
    int line = fault_line(fault, file_name);
    for (const IncludeSpan &span : spans) {
        if (span.line != line || line == 0)
            continue;
        int top = lua_gettop(L);
        std::string chunk_name = "=" + span.name;
        // This only compiles the text, nothing runs. The "=" prefix makes Lua print the name as
        // given, so fault_line can match it in the recursive call below.
        if (luaL_loadbuffer(L, span.text.data(), span.text.size(), chunk_name.c_str()) == 0) {
            lua_settop(L, top);
            return fault; // fine alone: the error comes from where it is included
        }
        // Copied before lua_settop, since Lua may free the string once it is off the stack.
        const char *message = lua_tostring(L, -1);
        std::string inner = message ? message : "";
        lua_settop(L, top);
        inner = fault_in_includes(L, inner, span.name, span.nested);
        return inner + " (included from " + std::string(file_name) + ":" + std::to_string(line) + ")";
    }
    return fault;
}

} // namespace hostlua
