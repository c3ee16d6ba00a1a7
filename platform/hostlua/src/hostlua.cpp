// hostlua.cpp - the C entry points: argument checks, the per-state record,
// malloc'd results and the translation of C++ failures into Lua statuses.
#include "hostlua.h"

#include "chunk_compiler.h"
#include "chunk_loader.h"
#include "file_hooks.h"
#include "include_span.h"
#include "preprocessor.h"
#include "state_data.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

using hostlua::StateData;

// Name of the top-level text in fault messages; included files go by their
// own names.
const char *const top_level_name = "script";

// Records a fault; losing the text to a failed allocation must not turn a
// failure into a crash.
void set_fault(StateData *data, const std::string &fault) {
    try {
        data->last_error = fault;
    } catch (const std::exception &) {
        data->last_error.clear();
    }
}

// A malloc'd copy with a terminating NUL, so lua_free can release it.
char *malloc_copy(const std::string &bytes) {
    char *copy = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return copy;
}

int preprocess(StateData *data, const char *text, char **out) {
    // A copy: #define and #undef in the text last for this run only.
    hostlua::DefineTable defines = data->defines;
    hostlua::LoadBudget budget;
    hostlua::Preprocessor preprocessor(defines, budget, 0);
    std::string result;
    int status = preprocessor.run(text, top_level_name, result);
    if (status != 0) {
        set_fault(data, preprocessor.fault());
        return status;
    }
    *out = malloc_copy(result);
    if (!*out) {
        set_fault(data, "script: out of memory");
        return LUA_ERRMEM;
    }
    data->last_includes = std::move(preprocessor.includes());
    data->last_output_hash = std::hash<std::string>{}(result);
    return 0;
}

size_t compile(lua_State *L, StateData *data, const char *text, char **chunk) {
    std::string bytes;
    std::string fault;
    if (hostlua::compile_chunk(L, text, bytes, fault) != 0) {
        // The text of the last preprocessing: an error on one of its
        // #include lines is traced into the included file.
        if (std::hash<std::string_view>{}(text) == data->last_output_hash)
            fault = hostlua::fault_in_includes(L, fault, top_level_name, data->last_includes);
        set_fault(data, fault);
        return 0;
    }
    *chunk = malloc_copy(bytes);
    if (!*chunk) {
        set_fault(data, "script: out of memory");
        return 0;
    }
    return bytes.size();
}

} // namespace

extern "C" {

void lua_setfileiofn(lua_file_open_fn open_hook, lua_file_close_fn close_hook) {
    hostlua::set_file_hooks(open_hook, close_hook);
}

void lua_preprocessor_define(lua_State *L, const char *name, const char *value) {
    if (!name)
        return;
    StateData *data = hostlua::state_data(L);
    if (!data)
        return;
    try {
        data->defines.insert_or_assign(name, value ? value : "");
    } catch (const std::exception &) {
        // Nothing to report through: the symbol stays undefined.
    }
}

int lua_preprocessor(lua_State *L, const char *text, char **out) {
    if (!out)
        return LUA_ERRSYNTAX;
    *out = nullptr;
    StateData *data = hostlua::state_data(L);
    if (!data)
        return L ? LUA_ERRMEM : LUA_ERRSYNTAX;
    data->last_error.clear();
    if (!text) {
        set_fault(data, "script: no text");
        return LUA_ERRSYNTAX;
    }
    try {
        return preprocess(data, text, out);
    } catch (const std::exception &) {
        lua_free(*out);
        *out = nullptr;
        set_fault(data, "script: out of memory");
        return LUA_ERRMEM;
    }
}

size_t lua_compile(lua_State *L, const char *text, char **chunk, int flags) {
    if (!chunk)
        return 0;
    *chunk = nullptr;
    StateData *data = hostlua::state_data(L);
    if (!data)
        return 0;
    data->last_error.clear();
    if (!text) {
        set_fault(data, "script: no text");
        return 0;
    }
    try {
        return compile(L, data, text, chunk);
    } catch (const std::exception &) {
        set_fault(data, "script: out of memory");
        return 0;
    }
}

int luaL_loadbinary(lua_State *L, const char *chunk, size_t size, const char *chunkname) {
    if (!L)
        return LUA_ERRSYNTAX;
    try {
        return hostlua::load_binary_chunk(L, chunk, size, chunkname);
    } catch (const std::exception &) {
        lua_pushliteral(L, "not enough memory");
        return LUA_ERRMEM;
    }
}

void lua_free(void *buffer) { std::free(buffer); }

const char *lua_preprocessor_error(lua_State *L) {
    StateData *data = hostlua::existing_state_data(L);
    return data ? data->last_error.c_str() : "";
}

} // extern "C"
