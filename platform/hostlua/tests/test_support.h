// test_support.h - a Lua state per test, an in-memory file system behind the
// file hooks, and the whole preprocess-compile-load-run road in one call.
#pragma once

#include "hostlua.h"
#include "line_count.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace hostlua_test {

// A fresh Lua state with the standard libraries, closed at the end.
class LuaStateHolder {
public:
    LuaStateHolder();
    ~LuaStateHolder();
    LuaStateHolder(const LuaStateHolder &) = delete;
    LuaStateHolder &operator=(const LuaStateHolder &) = delete;

    lua_State *get() const { return state_; }

private:
    lua_State *state_;
};

// Serves #include from a map of name -> text while it lives; the hooks are
// cleared again at the end. Every buffer handed out is a separate allocation
// without a terminating NUL, so reading past the reported length shows up
// under AddressSanitizer.
class FakeFiles {
public:
    using Entry = std::pair<const std::string, std::string>;
    explicit FakeFiles(std::initializer_list<Entry> files);
    ~FakeFiles();
    FakeFiles(const FakeFiles &) = delete;
    FakeFiles &operator=(const FakeFiles &) = delete;

    // Serves these files too; generated file sets come this way.
    void add(const std::map<std::string, std::string> &files);

    const std::vector<std::string> &requested() const;
    int open_buffers() const; // opened and not yet closed
};

// Result of preprocessing: the status, the output ("" on failure) and the
// fault text of the state.
struct Preprocessed {
    int status = 0;
    bool has_output = false;
    std::string text;
    std::string fault;
};
Preprocessed preprocess(lua_State *L, const char *text);

// Preprocesses, compiles, loads under `chunk_name` and runs `text`. Returns
// "" on success, else the fault or the Lua error message.
std::string run_script(lua_State *L, const std::string &text, const char *chunk_name = "@test.lua");

// A compiled chunk, released with lua_free.
class CompiledChunk {
public:
    CompiledChunk(lua_State *L, const char *text);
    ~CompiledChunk();
    CompiledChunk(const CompiledChunk &) = delete;
    CompiledChunk &operator=(const CompiledChunk &) = delete;

    const char *data() const { return bytes_; }
    size_t size() const { return size_; }

private:
    char *bytes_ = nullptr;
    size_t size_ = 0;
};

// A test-case label usable in ctest names: letters and digits kept, every
// other run of characters turned into one '_'.
std::string case_label(const char *text);

} // namespace hostlua_test
