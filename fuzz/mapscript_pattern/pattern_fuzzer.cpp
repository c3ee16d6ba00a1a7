// pattern_fuzzer.cpp - string.find, match, gmatch and gsub of the counted
// matcher against Lua 5.1's own, on the same arguments: the same results, or
// the same error message.
//
// Input: one byte choosing the function and its extra argument, then the
// pattern, a NUL byte, the subject, and optionally a NUL byte and gsub's
// replacement text. Lua's matcher has no bound, so only inputs that cannot
// blow up are compared: short subjects and few repetition items. The counted
// matcher runs under a step cap of its own; reaching it is a finding, since
// such inputs cannot need that much work.
#include "vm/vm_pattern.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Inputs past these sizes are skipped: with at most three repetition items
// over 32 characters, Lua's backtracking stays within some million steps.
constexpr size_t max_pattern = 24;
constexpr size_t max_subject = 32;
constexpr size_t max_replacement = 8;
constexpr int max_repetitions = 3;

// Step checks one call may make before the cap stops it: some 40 million
// steps, far past what the inputs above can need.
constexpr int max_checks = 10000;

int checks_this_call = 0;

void step_cap(lua_State *L) {
    if (++checks_this_call > max_checks)
        luaL_error(L, "step cap reached");
}

const char *const function_names[] = {"find", "match", "gmatch", "gsub"};

// Calls lib[name] on the arguments and renders every result or the error.
// gmatch is iterated, for at most 40 rounds, and each round's captures
// rendered.
const char *const render_code =
    "local lib, name, s, p, extra, plain = ...\n"
    "local function render(ok, ...)\n"
    "  local out = {tostring(ok)}\n"
    "  for i = 1, select('#', ...) do local v = select(i, ...) out[#out + 1] = type(v) .. ':' .. tostring(v) end\n"
    "  return table.concat(out, '|')\n"
    "end\n"
    "if name == 'gmatch' then\n"
    "  return render(pcall(function()\n"
    "    local all, n = {}, 0\n"
    "    for a, b, c in lib.gmatch(s, p) do\n"
    "      n = n + 1 if n > 40 then break end\n"
    "      all[#all + 1] = tostring(a) .. ',' .. tostring(b) .. ',' .. tostring(c)\n"
    "    end\n"
    "    return table.concat(all, ';')\n"
    "  end))\n"
    "end\n"
    "return render(pcall(lib[name], s, p, extra, plain))\n";

lua_State *L = nullptr;
int render_ref = LUA_NOREF;
int counted_ref = LUA_NOREF;

void set_up() {
    L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_loadstring(L, render_code) != 0)
        std::abort();
    render_ref = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    pattern_register(L, lua_gettop(L), step_cap);
    counted_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

std::string render(int lib_ref, const char *name, const std::string &s, const std::string &p, int extra_kind,
                   const std::string &replacement, int init) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, render_ref);
    if (lib_ref == LUA_NOREF)
        lua_getglobal(L, "string");
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, lib_ref);
    lua_pushstring(L, name);
    lua_pushlstring(L, s.data(), s.size());
    lua_pushlstring(L, p.data(), p.size());
    // find: init and the plain flag; match: init; gsub: the replacement and
    // at times a count.
    bool gsub = std::strcmp(name, "gsub") == 0;
    if (gsub)
        lua_pushlstring(L, replacement.data(), replacement.size());
    else
        lua_pushinteger(L, init);
    if (!extra_kind)
        lua_pushnil(L);
    else if (gsub)
        lua_pushinteger(L, 1);
    else
        lua_pushboolean(L, 1);
    checks_this_call = 0;
    if (lua_pcall(L, 6, 1, 0) != 0)
        std::abort(); // render catches every error itself
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
}

int repetitions(const std::string &p) {
    int n = 0;
    for (char c : p)
        n += (c == '*' || c == '+' || c == '-' || c == '?') ? 1 : 0;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    if (!L)
        set_up();
    uint8_t choice = data[0];
    std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    size_t cut = rest.find('\0');
    if (cut == std::string::npos)
        return 0;
    std::string pattern = rest.substr(0, cut);
    std::string subject = rest.substr(cut + 1);
    std::string replacement = "%0";
    if (size_t cut2 = subject.find('\0'); cut2 != std::string::npos) {
        replacement = subject.substr(cut2 + 1);
        subject.resize(cut2);
    }
    if (pattern.size() > max_pattern || subject.size() > max_subject || replacement.size() > max_replacement ||
        repetitions(pattern) > max_repetitions)
        return 0;
    const char *name = function_names[choice & 3];
    int init = static_cast<int>((choice >> 3) & 15) - 8; // -8 .. 7
    int extra = (choice >> 2) & 1;
    std::string lua = render(LUA_NOREF, name, subject, pattern, extra, replacement, init);
    std::string counted = render(counted_ref, name, subject, pattern, extra, replacement, init);
    if (lua != counted) {
        std::fprintf(stderr, "%s differs:\n  Lua:     %s\n  counted: %s\n", name, lua.c_str(), counted.c_str());
        std::abort();
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
