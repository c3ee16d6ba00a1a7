// debug_include_lines.h - lines of their own for included code, while a
// debugger listens.
//
// The preprocessor joins an included file onto its #include line, so all of
// its code runs as that one line and no breakpoint could tell its lines
// apart. With a debugger listening, the loader hands the compiled chunk
// here: the script is compiled a second time with each included file's
// lines written out one by one, and when both compilations hold the same
// code (they do unless the included file means something else alone) the
// loaded chunk gets the second one's line numbers: lines of the script
// itself keep their numbers, lines of included code get numbers from
// virtual_base up. The code is not touched, so the script behaves the same.
//
// Line numbers show in error messages and tracebacks: shown_line() turns a
// virtual number back into the #include line, and the VM's message handler
// mends the messages (debug_vm.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct lua_State;

namespace mapscript::debug {

// Lines at and above this number belong to included code: past any script
// (the preprocessor reads at most 8 MiB, so no text has more lines).
constexpr int virtual_base = 1 << 24;

// Where one line of the expanded text came from.
struct LineOrigin {
    std::string path; // in the game folder: "scripts/lib.lua"
    int line = 0;     // in that file
    int shown = 0;    // in the script itself: the #include line for included code
};

// A script whose included code has lines of its own.
struct RelinedScript {
    std::string chunk;               // the chunk to load instead of the compiled one
    std::vector<LineOrigin> origins; // line v > virtual_base: origins[v - virtual_base - 1]
    // The included files' preprocessed texts, for checking breakpoints.
    std::vector<std::pair<std::string, std::string>> included;
};

// The origin of virtual line `line`, or null.
inline const LineOrigin *origin_of(const std::vector<LineOrigin> &origins, int line) {
    if (line <= virtual_base || static_cast<size_t>(line - virtual_base) > origins.size())
        return nullptr;
    return &origins[static_cast<size_t>(line - virtual_base - 1)];
}

// The text of the script file at `path` ("scripts/x.lua") as the host reads
// it; false when the host has no such file or the path leaves scripts/.
bool read_script_file(const std::string &path, std::string &text);

// Builds it for the script at `path` (source text, preprocessed text and the
// chunk compiled from that); false when the script includes nothing or the
// expanded text does not compile to the same code.
bool reline_includes(lua_State *L, const std::string &path, const char *source, const char *preprocessed,
                     const char *chunk, size_t size, RelinedScript &out);

} // namespace mapscript::debug
