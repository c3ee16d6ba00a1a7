// debug_inspect.h - what a paused script shows the client: its stack, the
// scopes of a frame and the variables in them, tables and the API's objects
// opened on demand.
//
// Everything here runs while the script stands still (in the debugger's
// hook, or in an entry's message handler) and only on the thread that
// paused. Frames are counted from the innermost function the client sees
// (frame 0); `base_level` is that function's level on the paused thread.
//
// Call order: begin(L, base_level) when the script pauses; any number of
// stack_trace / scopes / variables / remember; end() before it runs on.
// Variable references die with end(): a client asks again at the next stop.
//
// Pitfall: reading an API object's field runs host code and may raise; each
// read and the whole of every request run in protected calls, so a bad
// field answers "?" instead of unwinding the paused script.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct lua_State;

namespace mapscript::debug {

class Breakpoints;

// Lines of a table or object shown at most; the rest are left out.
constexpr int max_children = 2000;

class Inspector {
public:
    void begin(lua_State *L, int base_level);
    void end();
    bool paused() const { return L_ != nullptr; }
    lua_State *thread() const { return L_; }

    // The body of a stackTrace response. `scripts` names the sources.
    nlohmann::json stack_trace(const nlohmann::json &arguments, const Breakpoints &scripts);
    // The body of a scopes response; null when the frame does not exist.
    nlohmann::json scopes(int frame);
    // The body of a variables response; null when the reference is unknown.
    nlohmann::json variables(int reference);

    // The Lua level of `frame` seen from inside a protected call made now.
    int level_of(int frame) const { return base_level_ + 1 + frame; }

    // For callers inside a protected call: the value at `index` of L as the
    // client sees it ({"result"|"value", "type", "variablesReference"}).
    // Tables and API objects get a reference to open them by.
    nlohmann::json describe(lua_State *L, int index, const char *value_key);

    // Keeps the value at `index` until end(); its variables reference.
    int remember(lua_State *L, int index);

    // What a variables reference names: a frame's locals or upvalues, the
    // globals, or a remembered table or object. False when unknown.
    enum class Kind { locals, upvalues, globals, value };
    bool target_of(int reference, Kind &kind, int &frame) const;
    // For callers inside a protected call: pushes the value a `value`
    // reference keeps (nil when it keeps none).
    void push_kept(lua_State *L, int reference) const;

private:
    struct Handle {
        Kind kind;
        int frame;   // locals, upvalues
        int slot;    // value: its index in the registry's table of values
    };

    int add_handle(Kind kind, int frame, int slot);
    void list_frame(lua_State *L, const Handle &h, nlohmann::json &out);
    void list_table(lua_State *L, int index, nlohmann::json &out);
    void list_object(lua_State *L, int index, nlohmann::json &out);

    lua_State *L_ = nullptr;
    int base_level_ = 0;
    std::vector<Handle> handles_;
    int values_ = 0; // values remembered in the registry's table
};

// Runs `work` on L inside a protected call; false with `error` set when it
// raised (the stack is as it was either way).
bool run_protected(lua_State *L, void (*work)(lua_State *L, void *context), void *context, std::string &error);

} // namespace mapscript::debug
