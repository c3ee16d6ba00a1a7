// test_support.cpp - Lua states, fake include files and the script road.
#include "test_support.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace hostlua_test {

namespace {

std::map<std::string, std::string> fake_files;
std::vector<std::string> fake_requests;
int fake_open_buffers = 0;

void *fake_open(const char *name, int32_t *length) {
    fake_requests.push_back(name);
    auto found = fake_files.find(name);
    if (found == fake_files.end())
        return nullptr;
    const std::string &text = found->second;
    // At least one byte so that an empty file is not mistaken for a failure.
    void *buffer = std::malloc(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size());
    *length = static_cast<int32_t>(text.size());
    ++fake_open_buffers;
    return buffer;
}

void fake_close(void *buffer) {
    --fake_open_buffers;
    std::free(buffer);
}

} // namespace

LuaStateHolder::LuaStateHolder() : state_(luaL_newstate()) { luaL_openlibs(state_); }

LuaStateHolder::~LuaStateHolder() { lua_close(state_); }

FakeFiles::FakeFiles(std::initializer_list<Entry> files) {
    fake_files = files;
    fake_requests.clear();
    fake_open_buffers = 0;
    lua_setfileiofn(fake_open, fake_close);
}

FakeFiles::~FakeFiles() {
    lua_setfileiofn(nullptr, nullptr);
    fake_files.clear();
}

void FakeFiles::add(const std::map<std::string, std::string> &files) {
    fake_files.insert(files.begin(), files.end());
}

const std::vector<std::string> &FakeFiles::requested() const { return fake_requests; }

int FakeFiles::open_buffers() const { return fake_open_buffers; }

Preprocessed preprocess(lua_State *L, const char *text) {
    Preprocessed result;
    char *out = reinterpret_cast<char *>(1); // must be overwritten
    result.status = lua_preprocessor(L, text, &out);
    result.has_output = out != nullptr;
    if (out)
        result.text = out;
    lua_free(out);
    result.fault = lua_preprocessor_error(L);
    return result;
}

std::string run_script(lua_State *L, const std::string &text, const char *chunk_name) {
    Preprocessed pre = preprocess(L, text.c_str());
    if (pre.status != 0)
        return pre.fault;
    CompiledChunk chunk(L, pre.text.c_str());
    if (chunk.size() == 0)
        return lua_preprocessor_error(L);
    int status = luaL_loadbinary(L, chunk.data(), chunk.size(), chunk_name);
    if (status == 0)
        status = lua_pcall(L, 0, 0, 0);
    if (status == 0)
        return "";
    std::string message = lua_tostring(L, -1);
    lua_pop(L, 1);
    return message;
}

CompiledChunk::CompiledChunk(lua_State *L, const char *text) {
    size_ = lua_compile(L, text, &bytes_, 1);
}

CompiledChunk::~CompiledChunk() { lua_free(bytes_); }

std::string case_label(const char *text) {
    std::string label;
    for (const char *c = text; *c; ++c) {
        bool keep =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (keep)
            label.push_back(*c);
        else if (!label.empty() && label.back() != '_')
            label.push_back('_');
    }
    return label;
}

} // namespace hostlua_test
