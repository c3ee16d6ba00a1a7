// debug_breakpoints.cpp - the client's breakpoints and the scripts they are
// set in.
#include "debug/debug_breakpoints.h"

#include <algorithm>
#include <cstdlib>

namespace mapscript::debug {

namespace {

constexpr std::string_view script_folder = "scripts/";

// Lines past this are refused: the line table is one byte a line, and no
// script is that long.
constexpr int max_line = 1 << 20;

const std::string no_path;

// True when the compiled text's line may hold code: not blank, not only a
// comment. A line inside a long comment or string counts as code; such a
// breakpoint is then verified but never hit.
bool holds_code(std::string_view line) {
    // A line opening with "--[[" is kept as code because the comment may close on it with a
    // statement after, as in "--[[ note ]] x = 1".
    size_t first = line.find_first_not_of(" \t\f\v");
    if (first == std::string_view::npos)
        return false;
    return line.compare(first, 2, "--") != 0 || line.compare(first, 4, "--[[") == 0;
}

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole positive number, or -1.
long whole_number(std::string_view text) {
    text = trimmed(text);
    // Nine digits at most, so the value fits even a 32-bit long. A sign or any other text is
    // refused; zero is accepted and comes back as 0.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    return std::strtol(std::string(text).c_str(), nullptr, 10);
}

} // namespace

// Turns a client's path into the form by_path_ is keyed by: "D:\maps\scripts\ai\guard.lua" becomes
// "scripts/ai/guard.lua". A path without that folder comes back whole, with only its slashes
// changed.
std::string game_path(std::string_view client_path) {
    std::string path(client_path);
    std::replace(path.begin(), path.end(), '\\', '/');
    // The last "scripts/" that starts a component.
    for (size_t at = path.rfind(script_folder); at != std::string::npos;
         at = at == 0 ? std::string::npos : path.rfind(script_folder, at - 1)) {
        // In "myscripts/a.lua" the match follows a 'y', so it is the tail of a longer name and the
        // search goes on to the left.
        if (at == 0 || path[at - 1] == '/')
            return path.substr(at);
    }
    return path;
}

// "%3" passes on hits 3, 6 and 9, ">3" from the fourth on, and a bare "3" on the third alone. A
// condition that cannot be read, such as "<5", passes on every hit instead of silencing the
// breakpoint; "%0" passes on none.
bool hit_condition_passes(std::string_view condition, int hits) {
    condition = trimmed(condition);
    if (condition.empty())
        return true;
    std::string_view op;
    // ">=" has to come before ">", or ">=5" would be split into ">" and the unreadable "=5".
    for (std::string_view candidate : {">=", "==", "%", ">"}) {
        if (condition.substr(0, candidate.size()) == candidate) {
            op = candidate;
            break;
        }
    }
    long n = whole_number(condition.substr(op.size()));
    if (n < 0)
        return true;
    if (op == ">=")
        return hits >= n;
    if (op == ">")
        return hits > n;
    if (op == "%")
        return n > 0 && hits % n == 0;
    return hits == n; // "==" or a bare number
}

// Replaces all breakpoints of one file: those missing from the request are gone, and those sent
// again get new ids. The result has one answer per requested entry, in the same order, refused
// ones included. Without a usable source path nothing changes and the result is empty.
nlohmann::json Breakpoints::set(const nlohmann::json &arguments) {
    nlohmann::json result = nlohmann::json::array();
    const nlohmann::json *source = arguments.contains("source") ? &arguments["source"] : nullptr;
    if (!source || !source->is_object() || !source->contains("path") || !(*source)["path"].is_string())
        return result;
    std::string path = game_path((*source)["path"].get<std::string>());
    std::map<int, Breakpoint> &lines = by_path_[path];
    lines.clear();
    const Script *script = script_at(path);
    Script unloaded;
    std::string missing;
    if (!script) {
        // A script that is not loaded is checked against its file's text, so its breakpoints can
        // be verified before it runs. That reading is dropped on return; script_loaded stores its
        // own.
        std::string text;
        if (read_script_file(path, text)) {
            unloaded = read_lines(path, text);
            script = &unloaded;
        } else {
            missing = "no such script in the game folder: " + path;
        }
    }
    const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json &wanted =
        arguments.contains("breakpoints") && arguments["breakpoints"].is_array() ? arguments["breakpoints"] : empty;
    for (const nlohmann::json &b : wanted) {
        nlohmann::json answer = nlohmann::json::object();
        int line = b.is_object() && b.contains("line") && b["line"].is_number_integer() ? b["line"].get<int>() : 0;
        answer["line"] = line;
        // Must precede the casts to size_t below, where a negative line would become a huge index.
        // An entry that is no object, or has no integer line, arrives here as 0.
        if (line < 1 || line > max_line) {
            answer["verified"] = false;
            answer["message"] = "not a line of the script";
            result.push_back(answer);
            continue;
        }
        if (!missing.empty()) {
            answer["verified"] = false;
            answer["message"] = missing;
            result.push_back(answer);
            continue;
        }
        if (script && (static_cast<size_t>(line) >= script->code_lines.size() || !script->code_lines[line])) {
            answer["verified"] = false;
            answer["message"] = "no code on this line";
            result.push_back(answer);
            continue;
        }
        Breakpoint &bp = lines[line];
        // Id 0 marks an entry just made, so a line named twice in one request keeps one breakpoint
        // and one id.
        if (bp.id == 0)
            bp.id = next_id_++;
        bp.line = line;
        if (b.contains("condition") && b["condition"].is_string())
            bp.condition = b["condition"].get<std::string>();
        if (b.contains("hitCondition") && b["hitCondition"].is_string())
            bp.hit_condition = b["hitCondition"].get<std::string>();
        if (b.contains("logMessage") && b["logMessage"].is_string())
            bp.log_message = b["logMessage"].get<std::string>();
        answer["id"] = bp.id;
        answer["verified"] = true;
        result.push_back(answer);
    }
    // rebuild_lines takes a path's mere presence in by_path_ as having breakpoints, so an empty
    // entry would wrongly set any_loaded_.
    if (lines.empty())
        by_path_.erase(path);
    rebuild_lines();
    return result;
}

void Breakpoints::clear() {
    by_path_.clear();
    lines_.clear();
    virtual_lines_.clear();
    any_loaded_ = false;
    ++generation_;
}

bool Breakpoints::in_function(const char *chunk_name, int first, int last) const {
    auto at = scripts_.find(std::string_view(chunk_name ? chunk_name : ""));
    // Names starting with '=' are the entries script_loaded adds for included files, not running
    // chunks.
    if (at == scripts_.end() || (chunk_name && *chunk_name == '='))
        return false;
    const Script &script = at->second;
    if (auto file = by_path_.find(script.path); file != by_path_.end()) {
        // The first breakpoint at or after `first`; if that one lies past `last`, so do all later
        // ones.
        auto bp = file->second.lower_bound(first);
        if (bp != file->second.end() && bp->first <= last)
            return true;
    }
    if (last <= virtual_base || script.origins.empty())
        return false;
    // Included code: the lines of its origins.
    size_t from = static_cast<size_t>(std::max(first, virtual_base + 1) - virtual_base - 1);
    // origins[0] stands for line virtual_base + 1. For first = virtual_base + 3 and last =
    // virtual_base + 5 the loop visits indexes 2, 3 and 4; a range starting in the script's own
    // lines begins at index 0.
    size_t to = std::min(static_cast<size_t>(last - virtual_base), script.origins.size());
    for (size_t i = from; i < to; ++i) {
        auto file = by_path_.find(script.origins[i].path);
        if (file != by_path_.end() && file->second.count(script.origins[i].line))
            return true;
    }
    return false;
}

// Breakpoints are stored by file, so where() first turns the chunk's line into a path and line.
// The pointer leads into by_path_ and is good only until set() replaces that file's breakpoints or
// clear() runs.
Breakpoint *Breakpoints::find(const char *chunk_name, int line) {
    auto [path, file_line] = where(chunk_name, line);
    line = file_line;
    if (path.empty())
        return nullptr;
    auto file = by_path_.find(path);
    if (file == by_path_.end())
        return nullptr;
    auto at = file->second.find(line);
    return at == file->second.end() ? nullptr : &at->second;
}

// Loading a chunk again under the same name replaces its entry. Breakpoints set before the load
// take effect through the rebuild at the end, which needs the new origins in place.
void Breakpoints::script_loaded(const std::string &chunk_name, const std::string &path,
                                std::string_view preprocessed, const RelinedScript *relined) {
    Script script = read_lines(path, preprocessed);
    if (relined) {
        script.origins = relined->origins;
        // Included files by a name no chunk has, for checking their breakpoints.
        for (const auto &[included_path, text] : relined->included)
            scripts_["=" + included_path] = read_lines(included_path, text);
    }
    scripts_[chunk_name] = std::move(script);
    rebuild_lines();
}

Breakpoints::Script Breakpoints::read_lines(const std::string &path, std::string_view preprocessed) {
    Script script;
    script.path = path;
    script.code_lines.push_back(false); // line 0
    // Lines split as Lua counts them: "\r\n" and "\n\r" end one line.
    size_t start = 0;
    while (script.code_lines.size() <= static_cast<size_t>(max_line)) {
        size_t end = preprocessed.find_first_of("\r\n", start);
        script.code_lines.push_back(holds_code(preprocessed.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
            break;
        size_t next = end + 1;
        // Only two different characters join into one line end; "\n\n" is two, with a blank line
        // between.
        if (next < preprocessed.size() && (preprocessed[next] == '\r' || preprocessed[next] == '\n') &&
            preprocessed[next] != preprocessed[end])
            ++next;
        start = next;
    }
    return script;
}

// An unknown chunk gives an empty path, which find() takes as no breakpoint.
std::pair<std::string, int> Breakpoints::where(const char *chunk_name, int line) const {
    auto at = scripts_.find(std::string_view(chunk_name ? chunk_name : ""));
    if (at == scripts_.end() || (chunk_name && *chunk_name == '='))
        return {no_path, line};
    if (const LineOrigin *origin = origin_of(at->second.origins, line))
        return {origin->path, origin->line};
    return {at->second.path, line};
}

const Breakpoints::Script *Breakpoints::script_at(const std::string &path) const {
    for (const auto &[name, script] : scripts_)
        if (script.path == path)
            return &script;
    return nullptr;
}

void Breakpoints::rebuild_lines() {
    ++generation_;
    lines_.clear();
    virtual_lines_.clear();
    for (const auto &[path, lines] : by_path_)
        for (const auto &[line, bp] : lines) {
            if (static_cast<size_t>(line) >= lines_.size())
                lines_.resize(static_cast<size_t>(line) + 1, 0);
            lines_[static_cast<size_t>(line)] = 1;
        }
    // The "=" entries count as well, so a breakpoint in an included file also sets this.
    any_loaded_ = false;
    for (const auto &[name, script] : scripts_)
        any_loaded_ = any_loaded_ || by_path_.count(script.path) != 0;
    for (const auto &[name, script] : scripts_)
        for (size_t i = 0; i < script.origins.size(); ++i) {
            auto file = by_path_.find(script.origins[i].path);
            if (file == by_path_.end() || !file->second.count(script.origins[i].line))
                continue;
            // The index is the line minus virtual_base: origins[4] marks index 5, which needs six
            // elements.
            if (i + 1 >= virtual_lines_.size())
                virtual_lines_.resize(i + 2, 0);
            virtual_lines_[i + 1] = 1;
        }
}

} // namespace mapscript::debug
