// vm_script_loaders.cpp - text-only loading in guarded pieces, and script
// files read through the host's file hook.
#include "vm/vm_script_loaders.h"

#include "hostlua.h"
#include "vm/vm_guard.h"
#include "vm/vm_load.h"
#include "vm/vm_state.h"

#include "os/contained_file.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

const char *const binary_chunk_refused = "attempt to load a binary chunk";

namespace {

// Bytes of source the parser gets between two guard checks. A piece costs
// its own parse plus the jump-list patching it causes, which grows with the
// text already read: with 1 KiB that stays in milliseconds for any text the
// parser can reach before a budget runs out, and a 256 MiB text takes a
// quarter million checks, nothing beside its parse.
constexpr size_t text_piece_size = 1024;

// load's default chunk name, as Lua's.
const char *const load_chunk_name = "=(load)";

// The stack slot where load keeps the reader's last string alive while its
// pieces are parsed (slots 1 and 2 are load's arguments).
constexpr int reader_string_slot = 3;

// The top-level text's name in the preprocessor's messages.
const char *const preprocessor_text_name = "script";

bool starts_binary(const char *text, size_t size) { return size > 0 && text[0] == LUA_SIGNATURE[0]; }

// loadstring's, load's and loadfile's result: the function, or nil and the
// message.
int load_result(lua_State *L, int status) {
    if (status == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// ---- source text in pieces --------------------------------------------------

struct text_pieces {
    const char *next;
    size_t left;
};

// Raises the guard's stop inside lua_load, which hands it back as the load's
// error; the stop then holds at the script's next instruction.
const char *read_text_piece(lua_State *L, void *data, size_t *size) {
    auto *pieces = static_cast<text_pieces *>(data);
    vm_guard_check(L);
    size_t n = pieces->left < text_piece_size ? pieces->left : text_piece_size;
    const char *piece = pieces->next;
    pieces->next += n;
    pieces->left -= n;
    *size = n;
    return n > 0 ? piece : nullptr;
}

// ---- load ---------------------------------------------------------------------

// The script's reader, its strings handed on in pieces. The first byte of
// the first piece that is not empty decides whether the chunk is binary:
// Lua looks only at the first piece, but an empty one ends the chunk for it
// only sometimes, so every piece up to the first byte is watched.
struct script_reader {
    bool started = false; // a piece that was not empty has come
    bool binary = false;  // and it began like a binary chunk
    const char *rest = nullptr;
    size_t left = 0; // of the string in reader_string_slot
};

const char *read_script_piece(lua_State *L, void *data, size_t *size) {
    auto *reader = static_cast<script_reader *>(data);
    vm_guard_check(L);
    *size = 0;
    if (reader->binary)
        return nullptr; // also when Lua asks again past the end
    if (reader->left == 0) {
        luaL_checkstack(L, 2, "too many nested functions");
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return nullptr;
        }
        if (!lua_isstring(L, -1))
            luaL_error(L, "reader function must return a string");
        lua_replace(L, reader_string_slot);
        reader->rest = lua_tolstring(L, reader_string_slot, &reader->left);
        if (!reader->started && reader->left > 0) {
            reader->started = true;
            reader->binary = reader->rest[0] == LUA_SIGNATURE[0];
        }
        if (reader->binary || reader->left == 0) {
            reader->left = 0;
            return nullptr; // the end of the chunk: nothing of it is parsed
        }
    }
    size_t n = reader->left < text_piece_size ? reader->left : text_piece_size;
    const char *piece = reader->rest;
    reader->rest += n;
    reader->left -= n;
    *size = n;
    return piece;
}

int guarded_load(lua_State *L) {
    const char *chunk_name = luaL_optstring(L, 2, load_chunk_name);
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, reader_string_slot);
    script_reader reader;
    int status = lua_load(L, read_script_piece, &reader, chunk_name);
    if (reader.binary) {
        lua_pop(L, 1); // what Lua made of the text before the binary piece
        lua_pushstring(L, binary_chunk_refused);
        status = LUA_ERRSYNTAX;
    }
    return load_result(L, status);
}

int guarded_loadstring(lua_State *L) {
    size_t length;
    const char *text = luaL_checklstring(L, 1, &length);
    const char *chunk_name = luaL_optstring(L, 2, text);
    return load_result(L, vm_load_text(L, text, length, chunk_name));
}

// ---- script files -------------------------------------------------------------

// A name that stays below scripts/ whatever the file system makes of it:
// the game folder's name rules (os/contained_file.h: relative, no "..", no
// '\\' or ':', no device), and no NUL cutting it short.
bool is_script_name(const char *name, size_t length) {
    return length > 0 && std::strlen(name) == length && os::contained_name(std::string(name, length));
}

// The preprocessor's cause, naming the file where it names the top-level
// text.
void push_preprocessor_error(lua_State *L, const char *name) {
    const char *cause = lua_preprocessor_error(L);
    size_t prefix = std::strlen(preprocessor_text_name);
    if (std::strncmp(cause, preprocessor_text_name, prefix) == 0 && cause[prefix] == ':')
        lua_pushfstring(L, "%s%s", name, cause + prefix);
    else if (cause[0] != '\0')
        lua_pushfstring(L, "%s: %s", name, cause);
    else
        lua_pushfstring(L, "cannot preprocess %s", name);
}

// Reads, preprocesses and loads scripts/<name> as load_script reads a script.
// Pushes the function or the message and returns the status. The host's
// buffers are given back before anything that may raise.
int load_script_file(lua_State *L, const char *name, size_t length) {
    if (!is_script_name(name, length)) {
        lua_pushfstring(L, "cannot open %s (not a script name)", name);
        return LUA_ERRFILE;
    }
    char chunk_name[vm_path_size];
    int n = std::snprintf(chunk_name, sizeof chunk_name, "@%s", name);
    void *text = n > 0 && n < vm_path_size ? script_open_hook(name, nullptr) : nullptr;
    if (!text) {
        lua_pushfstring(L, "cannot open %s", name);
        return LUA_ERRFILE;
    }
    lua_preprocessor_define(L, "SERVERDLL", "");
    char *preprocessed = nullptr;
    int status = lua_preprocessor(L, static_cast<const char *>(text), &preprocessed);
    script_close_hook(text);
    if (status != 0 || !preprocessed) {
        lua_free(preprocessed);
        push_preprocessor_error(L, name);
        return status != 0 ? status : LUA_ERRSYNTAX;
    }
    status = vm_load_text(L, preprocessed, std::strlen(preprocessed), chunk_name);
    lua_free(preprocessed);
    return status;
}

int guarded_loadfile(lua_State *L) {
    size_t length;
    const char *name = luaL_checklstring(L, 1, &length);
    return load_result(L, load_script_file(L, name, length));
}

int guarded_dofile(lua_State *L) {
    size_t length;
    const char *name = luaL_checklstring(L, 1, &length);
    int base = lua_gettop(L);
    if (load_script_file(L, name, length) != 0)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

} // namespace

int vm_load_text(lua_State *L, const char *text, size_t size, const char *chunk_name) {
    if (starts_binary(text, size)) {
        // Interned and anchored since the opener: the push allocates nothing,
        // so it cannot raise, even outside a protected call.
        lua_pushstring(L, binary_chunk_refused);
        return LUA_ERRSYNTAX;
    }
    text_pieces pieces{text, size};
    return lua_load(L, read_text_piece, &pieces, chunk_name);
}

void vm_script_loaders_open(lua_State *L) {
    int top = lua_gettop(L);
    lua_pushstring(L, binary_chunk_refused);
    lua_setfield(L, LUA_REGISTRYINDEX, binary_chunk_refused);
    const luaL_Reg loaders[] = {{"loadstring", guarded_loadstring},
                                {"load", guarded_load},
                                {"loadfile", guarded_loadfile},
                                {"dofile", guarded_dofile}};
    for (const luaL_Reg &loader : loaders) {
        lua_pushcfunction(L, loader.func);
        lua_setfield(L, LUA_GLOBALSINDEX, loader.name);
    }
    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "dump");
    }
    lua_settop(L, top);
}
