// debug_breakpoints.h - the client's breakpoints and the scripts they are
// set in.
//
// Breakpoints are kept by the script's path in the game folder
// ("scripts/courtyard.lua"), whatever form the client sends it in: an
// editor sends the absolute path of the file it shows, so a path is cut to
// its part from the last "scripts/" component on. They may be set before the
// script is loaded (a client that attaches before the level starts).
//
// The line hook asks has_line() first: one look into a table of the lines
// that carry a breakpoint in any script, so a line without one costs no
// lookup of its function's source.
//
// A breakpoint in a file the game folder does not have, or on a line that
// holds no code, is answered unverified with the reason and not kept. A
// script not loaded yet is judged by its file as written.
//
// Pitfall: the preprocessor keeps every line where it was (directive and
// excluded lines become empty), so the compiled chunk's lines are the file's
// own and a breakpoint needs no mapping; a line that is empty after
// preprocessing holds no code and its breakpoint is not verified.
#pragma once

#include "debug/debug_include_lines.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace mapscript::debug {

struct Breakpoint {
    int id = 0;
    int line = 0;
    std::string condition;     // an expression; empty: always
    std::string hit_condition; // "5", "== 5", ">= 5", "% 5"; empty: always
    std::string log_message;   // a logpoint's text with {expression} parts; empty: it stops
    int hits = 0;
};

// "scripts/x.lua" from any path to it; the path with '/' separators when it
// names no "scripts" folder.
std::string game_path(std::string_view client_path);

// True when the hit count `hits` (this hit included) passes `condition`.
// A condition that cannot be read passes (the breakpoint then acts as a
// plain one, as editors expect of a typo).
bool hit_condition_passes(std::string_view condition, int hits);

class Breakpoints {
public:
    // Replaces the breakpoints of one script with those of a setBreakpoints
    // request's arguments; returns the "breakpoints" array of its response.
    nlohmann::json set(const nlohmann::json &arguments);

    // Forgets every breakpoint (the client disconnected).
    void clear();

    // True when a loaded script (or a file it included) has a breakpoint:
    // breakpoints only in scripts not loaded cost the running ones nothing.
    bool any_loaded() const { return any_loaded_; }

    // Counts every change of the breakpoints or the scripts: what was
    // judged of a function under an older one is stale.
    uint32_t generation() const { return generation_; }

    // True when a breakpoint lies on lines `first` to `last` of the script
    // Lua calls `chunk_name` (included code's virtual lines too).
    bool in_function(const char *chunk_name, int first, int last) const;

    bool has_line(int line) const {
        if (line >= 0 && static_cast<size_t>(line) < lines_.size())
            return lines_[static_cast<size_t>(line)] != 0;
        size_t v = static_cast<size_t>(line) - virtual_base;
        return line > virtual_base && v < virtual_lines_.size() && virtual_lines_[v] != 0;
    }

    // The breakpoint at `line` of the script Lua calls `chunk_name`, or null.
    Breakpoint *find(const char *chunk_name, int line);

    // A script was compiled: its chunk name, path and compiled text, and
    // when its included code has lines of its own, their origins and the
    // included files' texts.
    void script_loaded(const std::string &chunk_name, const std::string &path, std::string_view preprocessed,
                       const RelinedScript *relined = nullptr);

    // The file and its line that line `line` of the script Lua calls
    // `chunk_name` stands for; an empty path when the script is unknown.
    std::pair<std::string, int> where(const char *chunk_name, int line) const;

private:
    struct Script {
        std::string path;
        std::vector<bool> code_lines; // [line]: the compiled text has something there
        std::vector<LineOrigin> origins; // of its virtual lines
    };

    static Script read_lines(const std::string &path, std::string_view preprocessed);

    void rebuild_lines();
    const Script *script_at(const std::string &path) const;

    std::map<std::string, std::map<int, Breakpoint>> by_path_;
    std::map<std::string, Script, std::less<>> scripts_; // by chunk name
    std::vector<uint8_t> lines_;
    std::vector<uint8_t> virtual_lines_; // [line - virtual_base]: some script's virtual line has one
    int next_id_ = 1;
    uint32_t generation_ = 1;
    bool any_loaded_ = false;
};

} // namespace mapscript::debug
