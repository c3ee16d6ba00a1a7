// script_checker.cpp - the check of one script, on the scripting library's
// own VM.
#include "script_checker.h"

#include "api_model.h"
#include "chunk_globals.h"
#include "finding_rules.h"
#include "hostlua.h"
#include "known_names.h"
#include "level_check.h"
#include "mapscript.h"
#include "script_expansion.h"
#include "script_lint.h"
#include "vm/vm_compile_cause.h"
#include "vm/vm_script_lines.h"
#include "vm/vm_state.h"

#include "os/contained_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>

extern "C" {
#include <lua.h>
}

namespace mscheck {

namespace {

namespace fs = std::filesystem;

// The folder load_file reads below; the VM asks for "scripts/<name>".
fs::path scripts_root;
const std::string scripts_prefix = "scripts/";

// The checker's host: files below the scripts folder, nothing else.
void quiet_printf(const char *, ...) {}
void no_command(const char *) {}

// A name from a script may not leave the scripts folder.
bool safe_name(const fs::path &name) {
    if (name.empty() || name.is_absolute() || name.has_root_name())
        return false;
    for (const fs::path &part : name)
        if (part == "..")
            return false;
    return true;
}

// A file of the scripts folder, read only when it lies inside the folder
// once links are followed: a checked modification may ship links out.
// Reads `name` below `root`, never through a link that leads out of it.
bool read_inside(const fs::path &root, const fs::path &name, std::string &text) {
    std::FILE *in = nullptr;
    if (os::open_inside(root.string(), name.generic_string(), &in) != os::Containment::inside)
        return false;
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
        text.append(block, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    return !failed;
}

bool read_file(const fs::path &name, std::string &text) { return read_inside(scripts_root, name, text); }

// The names load_file is asked for while a script's includes are listed.
std::vector<std::string> *requested_names = nullptr;

void *host_load_file(const char *path, int32_t *length) {
    std::string wanted = path ? path : "";
    if (wanted.compare(0, scripts_prefix.size(), scripts_prefix) != 0)
        return nullptr;
    fs::path name = fs::path(wanted.substr(scripts_prefix.size())).lexically_normal();
    if (requested_names)
        requested_names->push_back(name.generic_string());
    std::string text;
    if (!safe_name(name) || !read_file(name, text))
        return nullptr;
    char *buffer = static_cast<char *>(std::malloc(text.size() + 1));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    if (length)
        *length = static_cast<int32_t>(text.size());
    return buffer;
}

void host_free_file(void *buffer) { std::free(buffer); }

ms_host_table checker_host() {
    ms_host_table table{};
    table.table_size = sizeof table;
    table.con_printf = quiet_printf;
    table.server_command = no_command;
    table.load_file = host_load_file;
    table.free_file = host_free_file;
    return table;
}

ms_host_table host_table;
ms_globals host_globals{};

// The host Lua library calls the top-level text "script" in its faults: at
// their start, or at their end when the fault lies in an included file.
std::string named_fault(const std::string &fault, const std::string &shown) {
    const std::string top = "script:";
    if (fault.compare(0, top.size(), top) == 0)
        return shown + ":" + fault.substr(top.size());
    const std::string from_top = "(included from script:";
    size_t at = fault.rfind(from_top);
    if (at != std::string::npos)
        return fault.substr(0, at) + "(included from " + shown + ":" + fault.substr(at + from_top.size());
    return fault;
}

// "file:line: message" -> an error on that line of the file.
finding as_error(const std::string &text, const std::string &shown, const char *kind) {
    finding f{severity::error, shown, 0, 0, text, "", kind, "", 0};
    size_t colon = text.find(':', shown.size() + 1);
    if (text.compare(0, shown.size() + 1, shown + ":") == 0 && colon != std::string::npos) {
        std::string number = text.substr(shown.size() + 1, colon - shown.size() - 1);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
            f.line = std::atoi(number.c_str());
            f.message = text.substr(std::min(text.size(), colon + 2));
        }
    }
    return f;
}

// The global names a script writes anywhere, included code too.
std::set<std::string> written_names(const std::vector<global_access> &accesses) {
    std::set<std::string> names;
    for (const global_access &access : accesses)
        if (access.write)
            names.insert(access.name);
    return names;
}

// As deep as the preprocessor follows includes.
constexpr int max_include_depth = 16;

// Where a read shows: "file:line", and " (included from ...)" when it lies in
// an included file.
struct location {
    std::string where;
    std::string included_from;
};

std::string read_text(const std::string &name) {
    int32_t length = 0;
    char *text = static_cast<char *>(host_load_file((scripts_prefix + name).c_str(), &length));
    if (!text)
        return {};
    std::string copy(text, static_cast<size_t>(length));
    host_free_file(text);
    return copy;
}

// The text of an included file and its preprocessed text.
bool read_included(const std::string &name, std::string &source, std::string &preprocessed) {
    source = read_text(name);
    char *pre = nullptr;
    bool ok = !source.empty() && lua_preprocessor(vm.L, source.c_str(), &pre) == 0 && pre;
    if (ok)
        preprocessed = pre;
    lua_free(pre);
    return ok;
}

// The global accesses of a script text compiled alone, with its own lines.
bool accesses_of(lua_State *L, const std::string &text, std::string &preprocessed,
                 std::vector<global_access> &accesses) {
    char *pre = nullptr;
    if (lua_preprocessor(L, text.c_str(), &pre) != 0 || !pre) {
        lua_free(pre);
        return false;
    }
    preprocessed = pre;
    char *chunk = nullptr;
    size_t size = lua_compile(L, pre, &chunk, 1);
    lua_free(pre);
    bool read = size > 0 && read_chunk_globals(std::string_view(chunk, size), accesses);
    lua_free(chunk);
    return read;
}

// A read of `global` found on `line` of a text lies in the file an #include
// joined onto that line when there is one: its own line is found by
// compiling that file alone. `prefix` turns a script name into its shown path.
location locate_read(lua_State *L, const std::string &source, const std::string &preprocessed, long line,
                     const std::string &global, const std::string &shown, const std::string &prefix, int depth) {
    location here{shown + ":" + std::to_string(line), ""};
    std::string name(included_at(source, preprocessed, line));
    if (name.empty() || depth >= max_include_depth)
        return here;
    std::string text = read_text(name);
    std::string inner_preprocessed;
    std::vector<global_access> accesses;
    if (text.empty() || !accesses_of(L, text, inner_preprocessed, accesses))
        return here;
    for (const global_access &access : accesses) {
        if (access.write || access.name != global)
            continue;
        location inner = locate_read(L, text, inner_preprocessed, access.line, global, prefix + name, prefix, depth + 1);
        inner.included_from += " (included from " + here.where + ")";
        return inner;
    }
    return here;
}

// The unknown globals the compiled chunk reads, found in its bytecode: the
// check for a text the source reader does not follow (lines, no columns).
void bytecode_findings(lua_State *L, const std::string &source, const std::string &preprocessed,
                       const std::vector<global_access> &accesses, const std::string &shown, const std::string &prefix,
                       std::vector<finding> &findings) {
    std::set<std::string> known = global_names(L);
    std::set<std::string> defined = written_names(accesses);
    known.insert(defined.begin(), defined.end());
    for (const global_access &access : accesses) {
        if (access.write || known.count(access.name))
            continue;
        location at = locate_read(L, source, preprocessed, access.line, access.name, shown, prefix, 0);
        std::string suggestion = closest_name(access.name, known);
        size_t colon = at.where.rfind(':');
        finding f{suggestion.empty() ? severity::warning : severity::error,
                  at.where.substr(0, colon),
                  std::atoi(at.where.c_str() + colon + 1),
                  0,
                  "unknown global '" + access.name + "'" +
                      (suggestion.empty() ? "" : "; did you mean '" + suggestion + "'?"),
                  at.included_from,
                  rule::unknown_global,
                  suggestion,
                  0};
        findings.push_back(f);
    }
}

// What every check reads of the API: collected once per checker.
struct api_knowledge {
    api_model api;
    std::set<std::string> globals;
    std::map<std::string, std::set<std::string>> tables;
};
std::unique_ptr<api_knowledge> api_known;

// A script's level file: maps/<map>.ent beside the scripts folder, for a
// script directly in it; shown beside the script's shown name.
std::optional<level_check> level_of(const std::string &name, const std::string &prefix) {
    fs::path script(name);
    if (script.has_parent_path() || script.extension() != ".lua")
        return std::nullopt;
    fs::path relative = fs::path("maps") / script.stem();
    relative += ".ent";
    std::string text;
    if (!read_inside(scripts_root.parent_path(), relative, text))
        return std::nullopt;
    std::string shown = (fs::path(prefix.empty() ? "." : prefix) / ".." / relative).lexically_normal().generic_string();
    return level_check(std::move(text), std::move(shown));
}

// Findings on lines of the expanded text, placed in their own files.
void place_findings(std::vector<finding> &found, const expanded_script &expanded) {
    std::stable_sort(found.begin(), found.end(), [](const finding &a, const finding &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    for (finding &f : found) {
        if (f.line < 1 || static_cast<size_t>(f.line) > expanded.origins.size())
            continue;
        const line_origin &origin = expanded.origins[static_cast<size_t>(f.line) - 1];
        f.file = origin.file;
        f.line = origin.line;
        f.included_from = origin.included_from;
    }
}

// The source-level findings of a script that compiled, and its level
// file's; false when the text could not be followed.
bool source_findings(const std::string &name, const std::string &shown, const std::string &prefix,
                     const std::string &source, const std::string &preprocessed, std::vector<finding> &findings) {
    expanded_script expanded;
    if (!expand_script(source, preprocessed, shown, prefix, read_included, expanded))
        return false;
    std::optional<level_check> level = level_of(name, prefix);
    static const std::set<std::string> no_uses;
    lint_context context{api_known->api, api_known->globals, api_known->tables,
                         level ? level->names().uses : no_uses};
    lint_result linted = lint_script(expanded.text, context);
    if (!linted.parsed)
        return false;
    if (level) {
        std::set<std::string> targetnames = level->names().targetnames;
        targetnames.insert(linted.assigned_targetnames.begin(), linted.assigned_targetnames.end());
        for (const named_at &target : linted.fired_targets)
            if (!targetnames.count(target.name))
                linted.findings.push_back({severity::warning, "", target.at.line, target.at.column,
                                           "no entity of the level is named '" + target.name + "'", "",
                                           rule::unnamed_fired_target, "", 0});
    }
    place_findings(linted.findings, expanded);
    findings.insert(findings.end(), linted.findings.begin(), linted.findings.end());
    if (level) {
        std::vector<finding> in_level = level->check(linted.defined_globals, linted.assigned_targetnames);
        findings.insert(findings.end(), in_level.begin(), in_level.end());
    }
    return true;
}

} // namespace

script_checker::script_checker(fs::path scripts_folder) {
    scripts_root = std::move(scripts_folder);
    vm_process_attach();
    host_table = checker_host();
    VM_GiveFuncPtrs(&host_table, &host_globals);
    if (vm.created) {
        api_known = std::make_unique<api_knowledge>();
        api_known->api = collect_api();
        api_known->globals = global_names(vm.L);
        api_known->tables = global_tables(vm.L);
        // A class's table is not a table of functions to check.
        for (const auto &[cls, info] : api_known->api.classes)
            api_known->tables.erase(cls);
    }
}

script_checker::~script_checker() {
    api_known.reset();
    vm_process_detach();
}

bool script_checker::ready() const { return vm.created; }

std::vector<finding> script_checker::check(const std::string &name, const std::string &shown) {
    std::vector<finding> findings;
    auto error = [&](const std::string &text, const char *kind = rule::compile_error) {
        findings.push_back(as_error(text, shown, kind));
    };
    int32_t length = 0;
    char *text = static_cast<char *>(host_load_file((scripts_prefix + name).c_str(), &length));
    if (!text) {
        error("cannot read the file", rule::unreadable_file);
        return findings;
    }
    std::string source(text, static_cast<size_t>(length));
    host_free_file(text);

    lua_State *L = vm.L;
    lua_preprocessor_define(L, "SERVERDLL", "");
    char *preprocessed = nullptr;
    if (lua_preprocessor(L, source.c_str(), &preprocessed) != 0 || !preprocessed) {
        lua_free(preprocessed);
        error(named_fault(lua_preprocessor_error(L), shown));
        return findings;
    }
    char *chunk = nullptr;
    size_t size = lua_compile(L, preprocessed, &chunk, 1);
    if (size == 0) {
        char cause[vm_error_size];
        compile_cause(L, source.c_str(), preprocessed, ("@" + shown).c_str(), cause, sizeof cause);
        error(cause[0] ? cause : named_fault(lua_preprocessor_error(L), shown));
        lua_free(preprocessed);
        return findings;
    }
    std::string preprocessed_text = preprocessed;
    lua_free(preprocessed);
    std::vector<global_access> accesses;
    bool readable = read_chunk_globals(std::string_view(chunk, size), accesses);
    lua_free(chunk);
    if (!readable) {
        error("compiled chunk could not be read back");
        return findings;
    }
    // Names below the scripts folder show with the main script's prefix.
    std::string prefix = shown.size() >= name.size() && shown.compare(shown.size() - name.size(), name.size(), name) == 0
                             ? shown.substr(0, shown.size() - name.size())
                             : std::string();
    if (!source_findings(name, shown, prefix, source, preprocessed_text, findings)) {
        findings.push_back(not_followed(shown));
        bytecode_findings(L, source, preprocessed_text, accesses, shown, prefix, findings);
    }
    return findings;
}

namespace {

// The files `name` includes when the host preprocesses it, nested ones too;
// false when it does not preprocess. Read by the preprocessor itself, so an
// #include in a comment or an excluded #ifdef branch does not count.
bool includes_of(const std::string &name, std::vector<std::string> &included) {
    std::string text = read_text(name);
    lua_State *L = vm.L;
    lua_preprocessor_define(L, "SERVERDLL", "");
    requested_names = &included;
    char *preprocessed = nullptr;
    int status = lua_preprocessor(L, text.c_str(), &preprocessed);
    requested_names = nullptr;
    lua_free(preprocessed);
    return status == 0 && preprocessed;
}

} // namespace

std::vector<std::string> scripts_of_folder(const fs::path &scripts_folder) {
    std::vector<std::string> names;
    std::error_code failure;
    for (fs::recursive_directory_iterator it(scripts_folder, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->is_regular_file() && it->path().extension() == ".lua")
            names.push_back(it->path().lexically_relative(scripts_folder).generic_string());
    }
    std::sort(names.begin(), names.end());
    script_checker checker(scripts_folder);
    if (!checker.ready())
        return names; // the check says so
    // A file is checked as part of its includers only when one of them
    // preprocesses and is not the file itself; a script that includes
    // itself fails to preprocess and is checked, and fails, on its own.
    std::set<std::string> included;
    for (const std::string &name : names) {
        std::vector<std::string> requested;
        if (!includes_of(name, requested))
            continue;
        for (const std::string &other : requested)
            if (other != name)
                included.insert(other);
    }
    names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string &n) { return included.count(n) > 0; }),
                names.end());
    return names;
}

} // namespace mscheck
