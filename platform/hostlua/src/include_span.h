// include_span.h - where a preprocessed text holds an included file, so that
// a compile error on a joined #include line can be traced into that file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace hostlua {

struct IncludeSpan {
    int line = 0;                     // the #include line in the including text
    std::string name;                 // the file as the #include names it
    std::string text;                 // the file's preprocessed text, lines kept
    std::vector<IncludeSpan> nested;  // the includes inside that text
};

// `fault` is Lua's "<file_name>:<line>: message" for a text whose includes
// are `spans`. When that line is an #include line and the included text
// fails to compile on its own, the result names the included file and its
// line: "part.lua:3: message (included from script:2)". Otherwise `fault`
// comes back unchanged. The Lua stack is left as it was.
std::string fault_in_includes(lua_State *L, const std::string &fault, std::string_view file_name,
                              const std::vector<IncludeSpan> &spans);

} // namespace hostlua
