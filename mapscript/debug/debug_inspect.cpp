// debug_inspect.cpp - the stack, scopes and variables of a paused script.
#include "debug/debug_inspect.h"

#include "debug/debug_breakpoints.h"
#include "debug/debug_vm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace mapscript::debug {

namespace {

// Registry key of the table holding the values the client may open.
char values_key;

// Where the API's classes keep their properties (binder_class.cpp).
const char *const props_field = "__props";

// Longest string shown whole; longer ones are cut with "...".
constexpr size_t max_shown_string = 4096;

// Handles start above the scopes' small numbers so that 0 (nothing to
// open) never names one.
constexpr int first_handle = 1;

// Carries a plain function pointer and its context through the single void pointer lua_cpcall
// accepts. It lives on run_protected's own stack, which outlasts the call.
struct protected_work {
    void (*work)(lua_State *L, void *context);
    void *context;
};

// lua_cpcall hands over the pointer as a light userdata, the one value on a fresh stack; popping
// it lets the work start with an empty stack. This C function is itself a stack level, which is
// why level_of() adds 1.
int run_work(lua_State *L) {
    auto *w = static_cast<protected_work *>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    w->work(L, w->context);
    return 0;
}

// Reads object[key] (stack: object, key): the API's __index runs host code.
int index_field(lua_State *L) {
    lua_gettable(L, 1);
    return 1;
}

int call_tostring(lua_State *L) {
    // luaL_callmeta pushes nothing when the metafield is missing, so a nil is pushed to return one
    // value either way.
    if (!luaL_callmeta(L, 1, "__tostring"))
        lua_pushnil(L);
    return 1;
}

// Makes a string literal for display. The limit counts input bytes, not output characters, so
// escapes may make the result longer than max_shown_string. A 5000-byte string shows its first
// 4096 bytes, then the closing quote and the dots.
std::string quoted(const char *text, size_t length) {
    std::string out = "\"";
    size_t shown = std::min(length, max_shown_string);
    for (size_t i = 0; i < shown; ++i) {
        char c = text[i];
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (static_cast<unsigned char>(c) < 0x20) {
            // Control bytes become decimal escapes as in Lua source: a tab gives \9, a NUL \0.
            // Without the unsigned casts, bytes from 0x80 up would be negative where char is
            // signed and would land here too.
            char code[8];
            std::snprintf(code, sizeof code, "\\%d", static_cast<unsigned char>(c));
            out += code;
        } else
            out += c;
    }
    out += shown < length ? "\"..." : "\"";
    return out;
}

// Uses Lua's own number format, so values read as the script would print them.
std::string number_text(lua_Number n) {
    char text[48];
    std::snprintf(text, sizeof text, LUA_NUMBER_FMT, n);
    return text;
}

// An API object: a userdata whose metatable lists properties.
bool is_api_object(lua_State *L, int index) {
    // lua_getmetatable pushes nothing when there is no metatable, so this early return leaves the
    // stack balanced. The lookup below is raw so that no metamethod runs during the test.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return false;
    lua_pushstring(L, props_field);
    lua_rawget(L, -2);
    bool has = lua_istable(L, -1);
    lua_pop(L, 2);
    return has;
}

// The text of an API object through its __tostring, else its class's name.
std::string object_text(lua_State *L, int index) {
    // The function is pushed before the object is copied, so `index` must be absolute; describe()
    // sees to that.
    lua_pushcfunction(L, call_tostring);
    lua_pushvalue(L, index);
    std::string text;
    // A failed call leaves its error message where the result would be, so one pop serves both
    // cases. A raise, a non-string result or an empty string falls through to the class name.
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_type(L, -1) == LUA_TSTRING)
        text = lua_tostring(L, -1);
    lua_pop(L, 1);
    if (!text.empty() || !lua_getmetatable(L, index))
        return text;
    lua_pushliteral(L, "__name");
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TSTRING)
        text = lua_tostring(L, -1);
    lua_pop(L, 2);
    return text;
}

// Names a key without altering it. lua_tostring turns a number into a string in place, which would
// break the lua_next walk that owns the key; so it is called on real strings alone and numbers go
// through lua_tonumber. Key 3 becomes "[3]".
std::string key_text(lua_State *L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TSTRING:
        return lua_tostring(L, index);
    case LUA_TNUMBER:
        return "[" + number_text(lua_tonumber(L, index)) + "]";
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "[true]" : "[false]";
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "[%s: %p]", luaL_typename(L, index), lua_topointer(L, index));
        return text;
    }
    }
}

// Numbered keys first in their order, then the others by name.
void sort_entries(nlohmann::json &entries) {
    // "order" is a temporary field that list_table sets for number keys. Comparing it rather than
    // the name puts [2] before [10], which as text would sort the other way. Keys "b", 10, 2, "a"
    // come out as [2], [10], a, b.
    auto number_of = [](const nlohmann::json &v) { return v.contains("order") ? v["order"].get<double>() : 0.0; };
    std::stable_sort(entries.begin(), entries.end(), [&](const nlohmann::json &a, const nlohmann::json &b) {
        bool an = a.contains("order"), bn = b.contains("order");
        if (an != bn)
            return an;
        if (an)
            return number_of(a) < number_of(b);
        return a["name"].get<std::string>() < b["name"].get<std::string>();
    });
    // The helper field must not reach the client.
    for (nlohmann::json &e : entries)
        e.erase("order");
}

// The name of the global that holds the function of `ar` (a function the
// host calls by name has no name of Lua's); empty when none does.
std::string global_name_of(lua_State *L, lua_Debug *ar) {
    // "f" pushes the function, whose fixed slot is then compared with the value of each global in
    // turn. This walks the globals until a match, so stack_trace tries it after the cheaper names.
    // If several globals hold the function, the first one met wins.
    lua_getinfo(L, "f", ar);
    int function = lua_gettop(L);
    std::string name;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_rawequal(L, -1, function) && lua_type(L, -2) == LUA_TSTRING) {
            name = lua_tostring(L, -2);
            lua_pop(L, 2);
            break;
        }
        lua_pop(L, 1);
    }
    // Drops the function, whether the loop broke off or ran to its end.
    lua_settop(L, function - 1);
    return name;
}

// The outermost frame of a script is its main body: named by its file, as
// the stack's only frame without a function name.
std::string main_chunk_name(const std::string &file) {
    size_t slash = file.rfind('/');
    return "main chunk of " + (slash == std::string::npos ? file : file.substr(slash + 1));
}

// Turns a top-relative index into a fixed one, so later pushes cannot shift it: with 5 values on
// the stack, -1 becomes 5. Pseudo-indexes such as the registry's are at or below LUA_REGISTRYINDEX
// and stay as they are.
int absolute(lua_State *L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

} // namespace

bool run_protected(lua_State *L, void (*work)(lua_State *L, void *context), void *context, std::string &error) {
    protected_work w{work, context};
    int top = lua_gettop(L);
    int status = lua_cpcall(L, run_work, &w);
    if (status != 0) {
        // The message is copied before lua_settop drops it. It is null when the raised value is
        // neither a string nor a number, hence the fallback text.
        const char *message = lua_tostring(L, -1);
        error = message ? message : "error";
    }
    lua_settop(L, top);
    return status == 0;
}

// Starts a stop with no handles and an empty registry table. That table holds strong references,
// so the garbage collector cannot free a table or object the client may still open.
void Inspector::begin(lua_State *L, int base_level) {
    L_ = L;
    base_level_ = base_level;
    handles_.clear();
    values_ = 0;
    lua_pushlightuserdata(L, &values_key);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Removing the table lets the kept values be collected, and clearing L_ makes paused() false, so
// later scopes and variables requests answer null.
void Inspector::end() {
    if (L_) {
        lua_pushlightuserdata(L_, &values_key);
        lua_pushnil(L_);
        lua_rawset(L_, LUA_REGISTRYINDEX);
    }
    L_ = nullptr;
    handles_.clear();
    values_ = 0;
}

// A reference is the handle's position plus first_handle, so the first one is 1. Handles are only
// appended during a stop, which keeps earlier references valid until begin() or end() clears the
// list.
int Inspector::add_handle(Kind kind, int frame, int slot) {
    handles_.push_back(Handle{kind, frame, slot});
    return static_cast<int>(handles_.size()) - 1 + first_handle;
}

// Returns 0, nothing to open, when no stop has made the table. Slots and references count
// separately: after scopes() has handed out 1 to 3, the first remembered value gets slot 1 but
// reference 4. Remembering the same value twice gives two references.
int Inspector::remember(lua_State *L, int index) {
    index = absolute(L, index);
    lua_pushlightuserdata(L, &values_key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    lua_pushvalue(L, index);
    lua_rawseti(L, -2, ++values_);
    lua_pop(L, 1);
    return add_handle(Kind::value, 0, values_);
}

// Leaves `kind` and `frame` untouched when it returns false.
bool Inspector::target_of(int reference, Kind &kind, int &frame) const {
    size_t at = static_cast<size_t>(reference - first_handle);
    if (!L_ || reference < first_handle || at >= handles_.size())
        return false;
    kind = handles_[at].kind;
    frame = handles_[at].frame;
    return true;
}

// Pushes exactly one value on every path, so callers can pop one without checking.
void Inspector::push_kept(lua_State *L, int reference) const {
    size_t at = static_cast<size_t>(reference - first_handle);
    lua_pushlightuserdata(L, &values_key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (reference < first_handle || at >= handles_.size() || handles_[at].kind != Kind::value || !lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, -1, handles_[at].slot);
    // Takes the values table out from under the result.
    lua_remove(L, -2);
}

// Leaves the stack as it found it. The index is fixed first because the helpers push values of
// their own. A reference of 0 tells the client that the value cannot be expanded.
nlohmann::json Inspector::describe(lua_State *L, int index, const char *value_key) {
    index = absolute(L, index);
    nlohmann::json v = nlohmann::json::object();
    int type = lua_type(L, index);
    v["type"] = lua_typename(L, type);
    int reference = 0;
    std::string text;
    switch (type) {
    case LUA_TNIL:
        text = "nil";
        break;
    case LUA_TBOOLEAN:
        text = lua_toboolean(L, index) ? "true" : "false";
        break;
    case LUA_TNUMBER:
        text = number_text(lua_tonumber(L, index));
        break;
    case LUA_TSTRING: {
        // The explicit length keeps text after an embedded NUL, which quoted() then shows as \0.
        size_t length = 0;
        const char *s = lua_tolstring(L, index, &length);
        text = quoted(s, length);
        break;
    }
    case LUA_TTABLE: {
        char t[64];
        std::snprintf(t, sizeof t, "table: %p", lua_topointer(L, index));
        text = t;
        reference = remember(L, index);
        break;
    }
    case LUA_TUSERDATA:
        // Userdata without a property table cannot be listed, so it falls through to the plain
        // type and address.
        if (is_api_object(L, index)) {
            text = object_text(L, index);
            if (text.empty())
                text = "object";
            reference = remember(L, index);
            break;
        }
        [[fallthrough]];
    default: {
        char t[64];
        std::snprintf(t, sizeof t, "%s: %p", lua_typename(L, type), lua_topointer(L, index));
        text = t;
        break;
    }
    }
    v[value_key] = text;
    v["variablesReference"] = reference;
    return v;
}

namespace {

// A lambda must capture nothing to convert to the function pointer run_protected takes, so its
// inputs and results travel in this struct. A `levels` of 0 means no limit.
struct trace_request {
    Inspector *self;
    const Breakpoints *scripts;
    int start, levels;
    nlohmann::json frames = nlohmann::json::array();
    int total = 0;
};

} // namespace

nlohmann::json Inspector::stack_trace(const nlohmann::json &arguments, const Breakpoints &scripts) {
    trace_request r{this, &scripts, 0, 0};
    // Missing or non-integer arguments keep the defaults, and negative ones are raised to 0.
    if (arguments.contains("startFrame") && arguments["startFrame"].is_number_integer())
        r.start = std::max(0, arguments["startFrame"].get<int>());
    if (arguments.contains("levels") && arguments["levels"].is_number_integer())
        r.levels = std::max(0, arguments["levels"].get<int>());
    std::string error;
    run_protected(L_, [](lua_State *L, void *context) {
        auto &req = *static_cast<trace_request *>(context);
        lua_Debug ar;
        // Walks on past the requested window because `total` must count the whole stack for a
        // client that pages through it. With startFrame 1 and levels 2 on a stack of 5, frames 1
        // and 2 are described and the total is 5.
        for (int frame = 0; lua_getstack(L, req.self->level_of(frame), &ar); ++frame) {
            ++req.total;
            if (frame < req.start || (req.levels > 0 && frame >= req.start + req.levels))
                continue;
            lua_getinfo(L, "nSl", &ar);
            nlohmann::json f = nlohmann::json::object();
            f["id"] = frame;
            std::string name;
            auto [path, line] = req.scripts->where(ar.source, ar.currentline);
            // Names are tried from best to last resort: the name used at the call site, the main
            // chunk, a C function, a global holding the function, and finally the place of its
            // definition, with virtual lines turned back by shown_line().
            if (*ar.namewhat != '\0' && ar.name)
                name = ar.name;
            else if (*ar.what == 'm')
                name = main_chunk_name(path.empty() ? std::string(ar.short_src) : path);
            else if (*ar.what == 'C')
                name = "[C]";
            else if (std::string global = global_name_of(L, &ar); !global.empty())
                name = global;
            else
                name = "function <" + std::string(ar.short_src) + ":" + number_text(shown_line(ar.source, ar.linedefined)) + ">";
            f["name"] = name;
            // Lua reports line -1 where it knows none, as for C functions; the client gets 0
            // instead, and column 0 with it.
            f["line"] = std::max(0, line);
            f["column"] = line > 0 ? 1 : 0;
            if (!path.empty()) {
                size_t slash = path.rfind('/');
                f["source"] = {{"name", slash == std::string::npos ? path : path.substr(slash + 1)}, {"path", path}};
            } else if (*ar.what == 'C') {
                f["presentationHint"] = "subtle";
            }
            req.frames.push_back(f);
        }
    }, &r, error);
    // The error is dropped on purpose of the reply: if the walk raised, the frames gathered before
    // that are still returned.
    return {{"stackFrames", r.frames}, {"totalFrames", r.total}};
}

nlohmann::json Inspector::scopes(int frame) {
    if (!L_ || frame < 0)
        return nullptr;
    lua_Debug ar;
    // Outside a protected call the frame sits one level higher than inside.
    if (!lua_getstack(L_, level_of(frame) - 1, &ar))
        return nullptr;
    nlohmann::json list = nlohmann::json::array();
    // Every request adds three new handles, even for a frame asked about before; the older
    // references keep working until the stop ends. Marking Globals as expensive tells the client
    // not to fetch them unasked.
    list.push_back({{"name", "Locals"}, {"presentationHint", "locals"},
                    {"variablesReference", add_handle(Kind::locals, frame, 0)}, {"expensive", false}});
    list.push_back({{"name", "Upvalues"}, {"variablesReference", add_handle(Kind::upvalues, frame, 0)},
                    {"expensive", false}});
    list.push_back({{"name", "Globals"}, {"variablesReference", add_handle(Kind::globals, frame, 0)},
                    {"expensive", true}});
    return {{"scopes", list}};
}

namespace {

struct variables_request {
    Inspector *self;
    int reference;
    nlohmann::json out = nlohmann::json::array();
};

} // namespace

nlohmann::json Inspector::variables(int reference) {
    size_t at = static_cast<size_t>(reference - first_handle);
    if (!L_ || reference < first_handle || at >= handles_.size())
        return nullptr;
    variables_request r{this, reference};
    std::string error;
    run_protected(L_, [](lua_State *L, void *context) {
        auto &req = *static_cast<variables_request *>(context);
        // Copied, not referenced: listing calls describe(), which may append to handles_ and move
        // its storage while the handle is still in use.
        Handle h = req.self->handles_[static_cast<size_t>(req.reference - first_handle)];
        if (h.kind == Kind::globals) {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
            req.self->list_table(L, lua_gettop(L), req.out);
            return;
        }
        if (h.kind != Kind::value) {
            req.self->list_frame(L, h, req.out);
            return;
        }
        lua_pushlightuserdata(L, &values_key);
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (!lua_istable(L, -1))
            return;
        lua_rawgeti(L, -1, h.slot);
        // Early returns here and in the list functions may leave values on the stack; the end of
        // the protected call discards them.
        if (lua_istable(L, -1))
            req.self->list_table(L, lua_gettop(L), req.out);
        else
            req.self->list_object(L, lua_gettop(L), req.out);
    }, &r, error);
    return {{"variables", r.out}};
}

void Inspector::list_frame(lua_State *L, const Handle &h, nlohmann::json &out) {
    lua_Debug ar;
    if (!lua_getstack(L, level_of(h.frame), &ar))
        return;
    if (h.kind == Kind::locals) {
        // lua_getlocal pushes a value only when it returns a name, so the pop below is skipped on
        // the final round. A shadowed local is listed as well as the one hiding it, under the same
        // name.
        for (int i = 1;; ++i) {
            const char *name = lua_getlocal(L, &ar, i);
            if (!name)
                break;
            if (*name != '(') { // "(*temporary)" and the like: the VM's own slots
                nlohmann::json v = describe(L, -1, "value");
                v["name"] = name;
                out.push_back(v);
            }
            lua_pop(L, 1);
        }
        return;
    }
    lua_getinfo(L, "f", &ar);
    int function = lua_gettop(L);
    // Upvalues of C functions have no names to show.
    if (lua_iscfunction(L, function))
        return;
    for (int i = 1;; ++i) {
        const char *name = lua_getupvalue(L, function, i);
        if (!name)
            break;
        nlohmann::json v = describe(L, -1, "value");
        v["name"] = name;
        out.push_back(v);
        lua_pop(L, 1);
    }
}

// lua_next reads raw contents, so no metamethod runs and fields reached through __index are
// absent. `index` must be absolute, as the walk pushes keys and values.
void Inspector::list_table(lua_State *L, int index, nlohmann::json &out) {
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // The cap applies in traversal order, before sorting: of 2500 entries, the 2000 met first
        // are shown, not the 2000 lowest keys. The walk still visits the rest.
        if (count++ < max_children) {
            nlohmann::json v = describe(L, -1, "value");
            v["name"] = key_text(L, -2);
            if (lua_type(L, -2) == LUA_TNUMBER)
                v["order"] = lua_tonumber(L, -2);
            out.push_back(v);
        }
        // Pops the value but leaves the key, which lua_next needs to find the next entry.
        lua_pop(L, 1);
    }
    sort_entries(out);
}

// Property names come from the class's table, but the values are read from the object itself,
// since the table's own values describe the properties and are dropped unread.
void Inspector::list_object(lua_State *L, int index, nlohmann::json &out) {
    if (!lua_getmetatable(L, index))
        return;
    lua_pushstring(L, props_field);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1))
        return;
    int props = lua_gettop(L);
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, props) != 0 && count++ < max_children) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING)
            continue;
        // With the function and the object pushed above it, the property name sits at -3. The
        // original stays below as the key for lua_next.
        lua_pushcfunction(L, index_field);
        lua_pushvalue(L, index);
        lua_pushvalue(L, -3);
        nlohmann::json v;
        // A protected call per property confines a raise to its own entry. Either way one value is
        // left, a result or an error message, and the pop below removes it.
        if (lua_pcall(L, 2, 1, 0) == 0) {
            v = describe(L, -1, "value");
        } else {
            v = {{"value", "?"}, {"type", "error"}, {"variablesReference", 0}};
        }
        lua_pop(L, 1);
        v["name"] = lua_tostring(L, -1);
        out.push_back(v);
    }
    sort_entries(out);
}

} // namespace mapscript::debug
