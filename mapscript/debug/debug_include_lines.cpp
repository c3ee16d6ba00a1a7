// debug_include_lines.cpp - lines of their own for included code.
#include "debug/debug_include_lines.h"

#include "debug/debug_chunk_lines.h"
#include "hostlua.h"
#include "vm/vm_load.h"
#include "vm/vm_script_lines.h"

#include <cstring>
#include <string_view>

namespace mapscript::debug {

namespace {

// As deep as the preprocessor follows includes.
constexpr int max_include_depth = 16;

const char *const script_folder = "scripts/";

// Lines of a text as Lua counts them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find_first_of("\r\n", start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return lines;
        size_t next = end + 1;
        if (next < text.size() && (text[next] == '\r' || text[next] == '\n') && text[next] != text[end])
            ++next;
        start = next;
    }
}

struct expansion {
    lua_State *L;
    std::string text;                // the expanded text, one "\n" per line
    std::vector<LineOrigin> origins; // by expanded line - 1
    std::vector<std::pair<std::string, std::string>> included;
    bool any_include = false;
};

// The text of the file `name` below scripts/ as the host reads it.
bool read_named(const std::string &name, std::string &text) {
    int32_t length = -1;
    void *buffer = script_open_hook(name.c_str(), &length);
    if (!buffer)
        return false;
    text = length >= 0 ? std::string(static_cast<const char *>(buffer), static_cast<size_t>(length))
                       : std::string(static_cast<const char *>(buffer));
    script_close_hook(buffer);
    text.resize(std::strlen(text.c_str())); // the text ends at a NUL, as the preprocessor reads it
    return true;
}

// The preprocessed text of an included file read alone; false when it
// cannot be read or preprocessed.
bool read_included(lua_State *L, const std::string &name, std::string &source, std::string &preprocessed) {
    if (!read_named(name, source))
        return false;
    char *out = nullptr;
    bool ok = lua_preprocessor(L, source.c_str(), &out) == 0 && out;
    if (ok)
        preprocessed = out;
    lua_free(out);
    return ok;
}

// Appends `preprocessed` (of `source`, the file at `path`) line by line,
// each included file's lines in place of its #include line. `shown` is the
// line of the script itself the text stands on (0: it is the script).
bool expand(expansion &e, const std::string &path, std::string_view source, std::string_view preprocessed, int shown,
            int depth) {
    // Both texts split once: finding each line from the start again would
    // make a long script quadratic.
    std::vector<std::string_view> lines = split_lines(preprocessed);
    std::vector<std::string_view> source_lines = split_lines(source);
    for (size_t i = 0; i < lines.size(); ++i) {
        long number = static_cast<long>(i + 1);
        std::string name(included_in_line(i < source_lines.size() ? source_lines[i] : std::string_view(), lines[i]));
        int here = shown ? shown : static_cast<int>(number);
        if (!name.empty()) {
            if (depth >= max_include_depth)
                return false;
            std::string inner_source, inner;
            if (!read_included(e.L, name, inner_source, inner))
                return false;
            e.any_include = true;
            std::string inner_path = script_folder + name;
            e.included.emplace_back(inner_path, inner);
            if (!expand(e, inner_path, inner_source, inner, here, depth + 1))
                return false;
            continue;
        }
        e.text.append(lines[i]);
        e.text += '\n';
        e.origins.push_back(LineOrigin{path, static_cast<int>(number), here});
    }
    return true;
}

// The line the loaded chunk carries for line `line` of the expanded text.
int32_t loaded_line(const std::vector<LineOrigin> &origins, int32_t line, const std::string &path) {
    if (line < 1 || static_cast<size_t>(line) > origins.size())
        return line;
    const LineOrigin &o = origins[static_cast<size_t>(line) - 1];
    return o.shown == o.line && o.path == path ? o.line : virtual_base + line;
}

} // namespace

bool read_script_file(const std::string &path, std::string &text) {
    if (path.compare(0, std::strlen(script_folder), script_folder) != 0)
        return false;
    std::string name = path.substr(std::strlen(script_folder));
    // Refused here before the loader refuses it aloud on the console.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos || name.find(':') != std::string::npos)
        return false;
    return read_named(name, text);
}

bool reline_includes(lua_State *L, const std::string &path, const char *source, const char *preprocessed,
                     const char *chunk, size_t size, RelinedScript &out) {
    expansion e{L, {}, {}, {}, false};
    if (!expand(e, path, source, preprocessed, 0, 0) || !e.any_include)
        return false;
    if (e.origins.size() >= static_cast<size_t>(virtual_base))
        return false;
    char *expanded_chunk = nullptr;
    size_t expanded_size = lua_compile(L, e.text.c_str(), &expanded_chunk, 1);
    if (expanded_size == 0) {
        lua_free(expanded_chunk);
        return false;
    }
    std::string relined(expanded_chunk, expanded_size);
    lua_free(expanded_chunk);
    std::string original(chunk, size);
    ChunkLayout relined_layout, original_layout;
    if (!read_chunk_layout(relined, relined_layout) || !read_chunk_layout(original, original_layout) ||
        !same_code(relined, relined_layout, original, original_layout))
        return false;
    // The expanded chunk, its lines turned into the script's own and the
    // virtual ones.
    for (const ChunkFunction &f : relined_layout.functions) {
        for (size_t at : {f.linedefined_at, f.lastlinedefined_at})
            set_chunk_int(relined, relined_layout, at,
                          loaded_line(e.origins, chunk_int(relined, relined_layout, at), path));
        for (size_t i = 0; i < f.instructions; ++i) {
            size_t at = f.lineinfo_at + i * relined_layout.int_size;
            set_chunk_int(relined, relined_layout, at,
                          loaded_line(e.origins, chunk_int(relined, relined_layout, at), path));
        }
    }
    out.chunk = std::move(relined);
    out.origins = std::move(e.origins);
    out.included = std::move(e.included);
    return true;
}

} // namespace mapscript::debug
