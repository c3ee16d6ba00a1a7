// debug_set_variable.cpp - the client changes a value of the paused script.
#include "debug/debug_set_variable.h"

#include "debug/debug_evaluate.h"
#include "debug/debug_inspect.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <lua.h>
}

namespace mapscript::debug {

namespace {

struct set_request {
    Inspector *inspector;
    int reference;
    Inspector::Kind kind;
    int frame;
    std::string name, value;
    SetVariableResult result;
};

// The index of the local `name` that the frame's code sees (a later one of
// the same name hides an earlier one); 0 when there is none.
int visible_local(lua_State *L, lua_Debug *ar, const std::string &name) {
    int found = 0;
    for (int i = 1;; ++i) {
        const char *local = lua_getlocal(L, ar, i);
        if (!local)
            return found;
        if (name == local)
            found = i;
        lua_pop(L, 1);
    }
}

// Stores the value on top as the local; false when there is no such local.
bool set_local(lua_State *L, int level, const std::string &name) {
    lua_Debug ar;
    if (!lua_getstack(L, level, &ar))
        return false;
    int index = visible_local(L, &ar, name);
    return index != 0 && lua_setlocal(L, &ar, index) != nullptr;
}

// Stores the value on top as the frame's upvalue.
bool set_upvalue(lua_State *L, int level, const std::string &name) {
    lua_Debug ar;
    if (!lua_getstack(L, level, &ar))
        return false;
    lua_getinfo(L, "f", &ar);
    int function = lua_gettop(L);
    if (lua_iscfunction(L, function)) {
        lua_pop(L, 1);
        return false;
    }
    for (int i = 1;; ++i) {
        const char *upvalue = lua_getupvalue(L, function, i);
        if (!upvalue)
            break;
        lua_pop(L, 1);
        if (name == upvalue) {
            lua_pushvalue(L, function - 1);
            lua_setupvalue(L, function, i);
            lua_remove(L, function);
            lua_pop(L, 1);
            return true;
        }
    }
    lua_pop(L, 1);
    return false;
}

// Pushes the key a variables listing shows as `name`: "[3]" a number,
// "[true]" a boolean, anything else the string. False for keys no name
// stands for (a table, a function).
bool push_key(lua_State *L, const std::string &name) {
    if (name.size() < 2 || name.front() != '[' || name.back() != ']') {
        lua_pushlstring(L, name.data(), name.size());
        return true;
    }
    std::string inner = name.substr(1, name.size() - 2);
    if (inner == "true" || inner == "false") {
        lua_pushboolean(L, inner == "true");
        return true;
    }
    char *end = nullptr;
    double number = std::strtod(inner.c_str(), &end);
    if (!inner.empty() && end && *end == '\0') {
        lua_pushnumber(L, number);
        return true;
    }
    return false;
}

void store(lua_State *L, set_request &r) {
    int value = lua_gettop(L);
    int level = r.inspector->level_of(r.frame);
    switch (r.kind) {
    case Inspector::Kind::locals:
        lua_pushvalue(L, value);
        if (!set_local(L, level, r.name))
            r.result.error = "no local '" + r.name + "' in this frame";
        break;
    case Inspector::Kind::upvalues:
        lua_pushvalue(L, value);
        if (!set_upvalue(L, level, r.name))
            r.result.error = "no upvalue '" + r.name + "' in this frame";
        break;
    case Inspector::Kind::globals:
        lua_pushlstring(L, r.name.data(), r.name.size());
        lua_pushvalue(L, value);
        lua_rawset(L, LUA_GLOBALSINDEX);
        break;
    case Inspector::Kind::value: {
        r.inspector->push_kept(L, r.reference);
        int holder = lua_gettop(L);
        if (!lua_istable(L, holder) && lua_type(L, holder) != LUA_TUSERDATA) {
            r.result.error = "no such variables reference";
            break;
        }
        if (!push_key(L, r.name)) {
            r.result.error = "'" + r.name + "' names a key that cannot be written from here";
            break;
        }
        int key = lua_gettop(L);
        lua_pushvalue(L, key); // the store takes this one
        lua_pushvalue(L, value);
        if (lua_istable(L, holder)) {
            lua_rawset(L, holder);
            lua_pushvalue(L, key);
            lua_rawget(L, holder);
        } else {
            lua_settable(L, holder); // the API's setter runs; a read-only property raises its message
            lua_pushvalue(L, key);
            lua_gettable(L, holder); // as the setter left it
        }
        value = lua_gettop(L);
        break;
    }
    }
    if (r.result.error.empty()) {
        r.result.ok = true;
        r.result.body = r.inspector->describe(L, value, "value");
    }
}

void run(lua_State *L, void *context) {
    auto &r = *static_cast<set_request *>(context);
    int first = lua_gettop(L) + 1;
    if (!push_evaluation(L, *r.inspector, r.frame, r.value, r.result.error))
        return;
    if (lua_gettop(L) < first)
        lua_pushnil(L); // an expression with no result stores nil
    lua_settop(L, first);
    store(L, r);
}

const nlohmann::json *string_argument(const nlohmann::json &arguments, const char *name) {
    if (!arguments.contains(name) || !arguments[name].is_string())
        return nullptr;
    return &arguments[name];
}

} // namespace

SetVariableResult set_variable(Inspector &inspector, const nlohmann::json &arguments) {
    set_request r{&inspector, 0, Inspector::Kind::value, 0, {}, {}, {}};
    const nlohmann::json *name = string_argument(arguments, "name");
    const nlohmann::json *value = string_argument(arguments, "value");
    if (arguments.contains("variablesReference") && arguments["variablesReference"].is_number_integer())
        r.reference = arguments["variablesReference"].get<int>();
    if (!name || !value) {
        r.result.error = "setVariable needs a name and a value";
        return r.result;
    }
    if (!inspector.target_of(r.reference, r.kind, r.frame)) {
        r.result.error = "no such variables reference";
        return r.result;
    }
    if (r.kind != Inspector::Kind::locals && r.kind != Inspector::Kind::upvalues)
        r.frame = 0; // the new value is read where the script stands
    r.name = name->get<std::string>();
    r.value = value->get<std::string>();
    std::string error;
    if (!run_protected(inspector.thread(), run, &r, error)) {
        r.result.ok = false;
        r.result.error = error;
    }
    return r.result;
}

} // namespace mapscript::debug
