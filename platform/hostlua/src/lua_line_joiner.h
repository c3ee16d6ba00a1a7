// lua_line_joiner.h - writes a whole Lua text as one line that Lua 5.1 reads
// the same way, so an included file can sit on its #include line without
// moving the lines of the file that includes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hostlua {

struct JoinFault {
    int line = 0;
    const char *message = ""; // in Lua's own words, e.g. "unfinished string"
};

// Appends the joined form of `text` to `out`. Refuses (with the line of the
// fault) a text whose strings or comments are unfinished or that nests [[
// inside a level-0 long bracket: joined, such a text could parse into
// something else instead of failing.
std::optional<JoinFault> join_lua_lines(std::string_view text, std::string &out);

} // namespace hostlua
