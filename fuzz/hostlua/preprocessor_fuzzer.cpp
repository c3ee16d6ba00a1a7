// preprocessor_fuzzer.cpp - feeds random text to lua_preprocessor (includes
// served from memory) and its output to lua_compile and luaL_loadbinary.
//
// Input: the main text, optionally followed by a NUL byte and the text of
// "self.lua", which any text may include (itself too). Checked on every run:
// success comes with output and failure with a cause; the output has as many
// lines as the input; every include buffer is given back; a compiled chunk
// loads; the Lua stack is left as it was.
#include "hostlua.h"
#include "line_count.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Fixed files exercise joining of strings and comments and nested includes.
const char *const library_text = "#ifdef SERVERDLL\n"
                                 "local s = [==[\n]]x\n]==] -- note\n"
                                 "#else\n#include \"self.lua\"\n#endif\n"
                                 "t = 'a\\\nb' --[[ c\n]]";

// Stops a file that includes itself twice per level from doubling its work
// sixteen times over; the rest of the includes then fail as missing.
constexpr int max_opens_per_run = 64;

std::string self_text;
int opens_this_run = 0;
int open_buffers = 0;

void *open_file(const char *name, int32_t *length) {
    if (++opens_this_run > max_opens_per_run)
        return nullptr;
    const char *text = nullptr;
    size_t size = 0;
    if (std::strcmp(name, "lib.lua") == 0) {
        text = library_text;
        size = std::strlen(library_text);
    } else if (std::strcmp(name, "self.lua") == 0) {
        text = self_text.data();
        size = self_text.size();
    } else {
        return nullptr;
    }
    void *buffer = std::malloc(size + 1);
    std::memcpy(buffer, text, size);
    *length = static_cast<int32_t>(size);
    ++open_buffers;
    return buffer;
}

void close_file(void *buffer) {
    --open_buffers;
    std::free(buffer);
}

lua_State *fuzz_state() {
    static lua_State *L = [] {
        lua_State *state = luaL_newstate();
        luaL_openlibs(state);
        lua_setfileiofn(open_file, close_file);
        lua_preprocessor_define(state, "SERVERDLL", "");
        return state;
    }();
    return L;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

void compile_and_load(lua_State *L, const char *text) {
    char *chunk = nullptr;
    size_t size = lua_compile(L, text, &chunk, 1);
    check((size == 0) == (chunk == nullptr));
    check(size != 0 || *lua_preprocessor_error(L) != '\0');
    if (size != 0) {
        check(luaL_loadbinary(L, chunk, size, "@fuzz.lua") == 0);
        lua_pop(L, 1);
    }
    lua_free(chunk);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t split = input.find('\0');
    std::string main_text = input.substr(0, split);
    self_text = split == std::string::npos ? std::string() : input.substr(split + 1);
    opens_this_run = 0;

    lua_State *L = fuzz_state();
    int top = lua_gettop(L);
    char *out = nullptr;
    int status = lua_preprocessor(L, main_text.c_str(), &out);
    check((status == 0) == (out != nullptr));
    check(status == 0 || *lua_preprocessor_error(L) != '\0');
    check(open_buffers == 0);
    if (out) {
        check(hostlua_test::lua_line_count(out) == hostlua_test::lua_line_count(main_text));
        compile_and_load(L, out);
    }
    lua_free(out);
    check(lua_gettop(L) == top);
    return 0;
}
