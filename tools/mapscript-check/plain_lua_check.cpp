// plain_lua_check.cpp - a Lua 5.1 file compiled by a bare state and read
// against the standard libraries.
#include "plain_lua_check.h"

#include "chunk_globals.h"
#include "finding_rules.h"
#include "known_names.h"
#include "script_lint.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace mscheck {

namespace {

namespace fs = std::filesystem;

// Set by the stand-alone interpreter before a file runs.
const char *const interpreter_globals[] = {"arg"};

// What later versions' libraries add: code written for Lua 5.1 and after
// reads them where it runs on those (`local unpack = table.unpack`), and
// finds nil on 5.1.
const char *const later_globals[] = {"bit32", "rawlen", "utf8", "warn"};
struct later_field {
    const char *table, *field;
};
const later_field later_fields[] = {
    {"coroutine", "close"},    {"coroutine", "isyieldable"}, {"debug", "getuservalue"}, {"debug", "setcstacklimit"},
    {"debug", "setuservalue"}, {"debug", "upvalueid"},       {"debug", "upvaluejoin"},  {"math", "maxinteger"},
    {"math", "mininteger"},    {"math", "tointeger"},        {"math", "type"},          {"math", "ult"},
    {"package", "searchers"},  {"package", "searchpath"},    {"string", "pack"},        {"string", "packsize"},
    {"string", "unpack"},      {"table", "move"},            {"table", "pack"},         {"table", "unpack"},
};

struct state_closer {
    void operator()(lua_State *L) const { lua_close(L); }
};
using owned_state = std::unique_ptr<lua_State, state_closer>;

bool read_whole(const fs::path &file, std::string &text) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The interpreter skips a first line that starts with '#' ("#!/usr/bin/lua");
// it is blanked here, its line break kept, so lines keep their numbers.
void blank_first_line_comment(std::string &text) {
    if (text.empty() || text[0] != '#')
        return;
    size_t end = text.find_first_of("\r\n");
    text.replace(0, end == std::string::npos ? text.size() : end, "");
}

// "@shown:12: message" as Lua reports a compile fault -> an error on line 12.
finding compile_fault(const std::string &fault, const std::string &shown) {
    finding f{severity::error, shown, 0, 0, fault, "", rule::compile_error, "", 0};
    const std::string lead = shown + ":";
    if (fault.compare(0, lead.size(), lead) != 0)
        return f;
    size_t colon = fault.find(':', lead.size());
    std::string number = fault.substr(lead.size(), colon == std::string::npos ? 0 : colon - lead.size());
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return f;
    f.line = std::atoi(number.c_str());
    f.message = fault.substr(std::min(fault.size(), colon + 2));
    return f;
}

int append_chunk(lua_State *, const void *bytes, size_t size, void *out) {
    static_cast<std::string *>(out)->append(static_cast<const char *>(bytes), size);
    return 0;
}

// The unknown globals the compiled function on the top of the stack reads,
// by line: the check of a text the source reader does not follow.
void chunk_findings(lua_State *L, const std::set<std::string> &globals, const std::string &shown,
                    std::vector<finding> &findings) {
    std::string chunk;
    std::vector<global_access> accesses;
    if (lua_dump(L, append_chunk, &chunk) != 0 || !read_chunk_globals(chunk, accesses))
        return;
    std::set<std::string> known = globals;
    for (const global_access &access : accesses)
        if (access.write)
            known.insert(access.name);
    for (const global_access &access : accesses) {
        if (access.write || known.count(access.name))
            continue;
        std::string near = closest_name(access.name, known);
        findings.push_back({near.empty() ? severity::warning : severity::error, shown, access.line, 0,
                            "unknown global '" + access.name + "'" +
                                (near.empty() ? "" : "; did you mean '" + near + "'?"),
                            "", rule::unknown_global, near, 0});
    }
}

} // namespace

std::vector<finding> check_plain_lua(const fs::path &file, const std::string &shown) {
    std::vector<finding> findings;
    std::string text;
    if (!read_whole(file, text)) {
        findings.push_back({severity::error, shown, 0, 0, "cannot read the file", "", rule::unreadable_file, "", 0});
        return findings;
    }
    // Lua loads precompiled chunks from the same call, and its loader trusts
    // their bytes: a file that is one is refused before it is loaded.
    if (text.compare(0, std::strlen(LUA_SIGNATURE), LUA_SIGNATURE) == 0) {
        findings.push_back({severity::error, shown, 0, 0, "a precompiled chunk, not Lua text", "",
                            rule::compile_error, "", 0});
        return findings;
    }
    blank_first_line_comment(text);
    owned_state state(luaL_newstate());
    if (!state) {
        findings.push_back({severity::error, shown, 0, 0, "cannot create a Lua state", "", rule::compile_error, "", 0});
        return findings;
    }
    lua_State *L = state.get();
    luaL_openlibs(L);
    std::set<std::string> globals = global_names(L);
    globals.erase("this"); // the map VM's, not the interpreter's
    globals.insert(std::begin(interpreter_globals), std::end(interpreter_globals));
    globals.insert(std::begin(later_globals), std::end(later_globals));
    std::map<std::string, std::set<std::string>> tables = global_tables(L);
    for (const later_field &f : later_fields)
        tables[f.table].insert(f.field);
    if (luaL_loadbuffer(L, text.data(), text.size(), ("@" + shown).c_str()) != 0) {
        const char *fault = lua_tostring(L, -1);
        findings.push_back(compile_fault(fault ? fault : "does not compile", shown));
        return findings;
    }
    static const api_model no_api;
    static const std::set<std::string> no_uses;
    lint_result linted = lint_script(text, lint_context{no_api, globals, tables, no_uses});
    if (!linted.parsed) {
        findings.push_back(not_followed(shown));
        chunk_findings(L, globals, shown, findings);
        return findings;
    }
    std::stable_sort(linted.findings.begin(), linted.findings.end(), [](const finding &a, const finding &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    for (finding &f : linted.findings) {
        f.file = shown;
        findings.push_back(std::move(f));
    }
    return findings;
}

std::vector<std::string> lua_files_below(const fs::path &folder) {
    std::vector<std::string> names;
    std::error_code failure;
    for (fs::recursive_directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        if (it->is_regular_file(failure) && it->path().extension() == ".lua")
            names.push_back(it->path().lexically_relative(folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace mscheck
