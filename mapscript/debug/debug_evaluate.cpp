// debug_evaluate.cpp - an expression of the client's, run in a paused frame.
#include "debug/debug_evaluate.h"

#include "debug/debug_inspect.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace mapscript::debug {

namespace {

// The chunk name of evaluated text in error messages.
const char *const chunk_name = "=(evaluate)";

// Longest expression taken; an editor's watch is a line or two.
constexpr size_t max_expression = 64 * 1024;

struct evaluate_request {
    Inspector *inspector;
    int frame;
    const std::string *expression;
    EvaluateResult result;
};

// Pushes a table of the frame's upvalues, then its locals, reading the
// globals through its metatable.
bool push_environment(lua_State *L, int level) {
    lua_Debug ar;
    if (!lua_getstack(L, level, &ar))
        return false;
    lua_newtable(L);
    int env = lua_gettop(L);
    lua_getinfo(L, "f", &ar);
    if (!lua_iscfunction(L, -1)) {
        for (int i = 1;; ++i) {
            const char *name = lua_getupvalue(L, env + 1, i);
            if (!name)
                break;
            lua_setfield(L, env, name);
        }
    }
    lua_pop(L, 1);
    for (int i = 1;; ++i) {
        const char *name = lua_getlocal(L, &ar, i);
        if (!name)
            break;
        if (*name == '(')
            lua_pop(L, 1);
        else
            lua_setfield(L, env, name);
    }
    lua_newtable(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, env);
    return true;
}

// Loads the text as an expression, else as a statement. Text that starts
// like a compiled chunk is refused: Lua 5.1 loads bytecode unchecked.
bool load_expression(lua_State *L, const std::string &expression) {
    std::string as_return = "return " + expression;
    if (luaL_loadbuffer(L, as_return.data(), as_return.size(), chunk_name) == 0)
        return true;
    lua_pop(L, 1);
    if (!expression.empty() && expression[0] == LUA_SIGNATURE[0]) {
        lua_pushliteral(L, "not an expression");
        return false;
    }
    return luaL_loadbuffer(L, expression.data(), expression.size(), chunk_name) == 0;
}

void run(lua_State *L, void *context) {
    auto &r = *static_cast<evaluate_request *>(context);
    int base = lua_gettop(L);
    if (!push_environment(L, r.inspector->level_of(r.frame))) {
        r.result.error = "no such frame";
        return;
    }
    if (!load_expression(L, *r.expression)) {
        const char *message = lua_tostring(L, -1);
        r.result.error = message ? message : "cannot compile";
        return;
    }
    lua_pushvalue(L, base + 1);
    lua_setfenv(L, -2);
    int function = lua_gettop(L);
    if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        const char *message = lua_tostring(L, -1);
        r.result.error = message ? message : "error";
        return;
    }
    int results = lua_gettop(L) - function + 1;
    r.result.ok = true;
    if (results <= 0) {
        r.result.body = {{"result", ""}, {"variablesReference", 0}};
        return;
    }
    r.result.truthy = lua_toboolean(L, function) != 0;
    r.result.body = r.inspector->describe(L, function, "result");
    for (int i = function + 1; i <= lua_gettop(L); ++i) {
        nlohmann::json more = r.inspector->describe(L, i, "result");
        r.result.body["result"] = r.result.body["result"].get<std::string>() + ", " + more["result"].get<std::string>();
    }
}

} // namespace

EvaluateResult evaluate(Inspector &inspector, int frame, const std::string &expression) {
    evaluate_request r{&inspector, frame, &expression, {}};
    if (!inspector.paused()) {
        r.result.error = "the script is not paused";
        return r.result;
    }
    if (expression.size() > max_expression) {
        r.result.error = "expression too long";
        return r.result;
    }
    std::string error;
    if (!run_protected(inspector.thread(), run, &r, error)) {
        r.result.ok = false;
        r.result.error = error;
    }
    return r.result;
}

} // namespace mapscript::debug
