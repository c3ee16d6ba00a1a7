// debug_evaluate.cpp - an expression of the client's, run in a paused frame.
#include "debug/debug_evaluate.h"

#include "debug/debug_inspect.h"
#include "os/perf_counter.h"

#include <cstdint>
#include <string_view>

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

// What one evaluation may run: an editor's watch or a breakpoint's
// condition is a glance at the state, and while it runs the server's frame
// waits. Past it, the evaluation is stopped with an error.
constexpr int64_t evaluate_budget_ms = 500;
constexpr int64_t milliseconds_per_second = 1000;

// Instructions between two readings of the clock: evaluations are small,
// so the clock is read often, also after a few instructions that each copy
// megabytes.
constexpr int instructions_per_check = 100;

// The deadline of the evaluation that runs; one runs at a time.
int64_t evaluation_deadline = 0;

// The evaluation's thread is a fresh one: the paused thread stands in a
// hook, where Lua runs no hook, but a new thread has hooks of its own. Once
// the time is up every instruction raises, so the expression's own pcall
// cannot swallow the stop.
void evaluation_hook(lua_State *L, lua_Debug *) {
    if (os::perf_counter() < evaluation_deadline)
        return;
    lua_sethook(L, evaluation_hook, LUA_MASKCOUNT, 1);
    lua_pushfstring(L, "evaluation ran longer than %d ms and was stopped", static_cast<int>(evaluate_budget_ms));
    lua_error(L);
}

// Runs the function on L's top in a fresh thread under the evaluation's
// budget, leaving its results (status 0) or its error message on L.
int run_budgeted(lua_State *L) {
    lua_State *co = lua_newthread(L);
    lua_insert(L, -2);
    lua_xmove(L, co, 1);
    lua_sethook(co, evaluation_hook, LUA_MASKCOUNT, instructions_per_check);
    evaluation_deadline = os::perf_counter() + os::perf_counter_frequency() * evaluate_budget_ms / milliseconds_per_second;
    lua_setlevel(L, co);
    int status = lua_resume(co, 0);
    if (status == LUA_YIELD) {
        lua_settop(co, 0);
        lua_pushliteral(co, "attempt to yield from an evaluation");
        status = LUA_ERRRUN;
    }
    int results = status == 0 ? lua_gettop(co) : 1;
    if (!lua_checkstack(L, results + 1)) {
        lua_pop(L, 1);
        lua_pushliteral(L, "too many results");
        return LUA_ERRRUN;
    }
    lua_xmove(co, L, results);
    lua_remove(L, -(results + 1)); // the thread
    return status;
}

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
    int function = lua_gettop(L) + 1;
    if (!push_evaluation(L, *r.inspector, r.frame, *r.expression, r.result.error))
        return;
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

// A logpoint's part as the log shows it: a string as it is, anything else
// as the evaluate request shows it.
std::string logged_value(Inspector &inspector, int frame, std::string_view expression) {
    struct log_request {
        Inspector *inspector;
        int frame;
        std::string expression, text, error;
    } r{&inspector, frame, std::string(expression), {}, {}};
    std::string error;
    bool ran = run_protected(inspector.thread(), [](lua_State *L, void *context) {
        auto &req = *static_cast<log_request *>(context);
        int first = lua_gettop(L) + 1;
        if (!push_evaluation(L, *req.inspector, req.frame, req.expression, req.error))
            return;
        if (lua_gettop(L) < first)
            req.text = "nil";
        else if (lua_type(L, first) == LUA_TSTRING)
            req.text = lua_tostring(L, first);
        else
            req.text = req.inspector->describe(L, first, "result")["result"].get<std::string>();
    }, &r, error);
    if (!ran)
        r.error = error;
    return r.error.empty() ? r.text : "{error: " + r.error + "}";
}

} // namespace

bool push_evaluation(lua_State *L, Inspector &inspector, int frame, const std::string &expression, std::string &error) {
    int base = lua_gettop(L);
    if (expression.size() > max_expression) {
        error = "expression too long";
        return false;
    }
    if (!push_environment(L, inspector.level_of(frame))) {
        error = "no such frame";
        return false;
    }
    if (!load_expression(L, expression)) {
        const char *message = lua_tostring(L, -1);
        error = message ? message : "cannot compile";
        lua_settop(L, base);
        return false;
    }
    lua_pushvalue(L, base + 1);
    lua_setfenv(L, -2);
    if (run_budgeted(L) != 0) {
        const char *message = lua_tostring(L, -1);
        error = message ? message : "error";
        lua_settop(L, base);
        return false;
    }
    lua_remove(L, base + 1); // the environment
    return true;
}

std::string log_text(Inspector &inspector, const std::string &message) {
    std::string out;
    size_t at = 0;
    while (at < message.size()) {
        size_t open = message.find('{', at);
        if (open == std::string::npos)
            break;
        // The part ends at the brace that closes it: a table constructor
        // inside it has braces of its own.
        size_t close = open + 1;
        for (int depth = 1; close < message.size(); ++close) {
            depth += message[close] == '{' ? 1 : message[close] == '}' ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (close >= message.size())
            break; // unclosed: the rest is text
        out.append(message, at, open - at);
        out += logged_value(inspector, 0, std::string_view(message).substr(open + 1, close - open - 1));
        at = close + 1;
    }
    out.append(message, at, std::string::npos);
    return out;
}

EvaluateResult evaluate(Inspector &inspector, int frame, const std::string &expression) {
    evaluate_request r{&inspector, frame, &expression, {}};
    if (!inspector.paused()) {
        r.result.error = "the script is not paused";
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
