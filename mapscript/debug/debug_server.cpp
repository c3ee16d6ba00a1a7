// debug_server.cpp - the script debugger inside the VM: the listening port
// as ms_debug_port says, connections let in through the doorway until one
// attaches, one attached session at a time, and the hooks that lead to it.
#include "debug/debug_vm.h"

#include "api/vm_cvar.h"
#include "debug/debug_doorway.h"
#include "debug/debug_include_lines.h"
#include "debug/debug_line_gate.h"
#include "debug/debug_listener.h"
#include "debug/debug_session.h"
#include "debug/debug_token.h"
#include "vm/vm_debugger.h"
#include "vm/vm_guard.h"
#include "vm/vm_settings.h"
#include "vm/vm_state.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace mapscript::debug {

namespace {

// The variable the plug-in sets to 1 once a client has sent
// configurationDone (0 again when another client attaches or the port
// closes): a host that waits for the debugger before it loads the level
// reads it while calling VM_Think.
const char *const configured_variable = "ms_debug_configured";

struct loaded_script {
    std::string chunk_name, path, preprocessed;
    std::shared_ptr<RelinedScript> relined; // null: its lines are the file's
};

struct server_state {
    std::unique_ptr<Listener> listener;
    uint16_t port = 0;        // asked for and listening (0: not listening)
    uint16_t failed_port = 0; // asked for and refused: not tried again every frame
    std::string token;
    Doorway doorway;                  // connections still to attach
    std::unique_ptr<Session> session; // the attached client
    std::vector<loaded_script> scripts; // while listening: a later client learns them
    // Scripts loaded with lines of their own for included code, by chunk
    // name: their messages are mended as long as they may run.
    std::map<std::string, std::shared_ptr<RelinedScript>, std::less<>> relined;
    LineGate gate;    // which functions get line events
    int hook_mask = 0; // the events the debugger's hook takes now; 0: none
    // Set once a client has sent configurationDone, and kept after it leaves
    // until another client attaches or the port closes: a host waiting for
    // the debugger must see it, however soon the client goes.
    bool configured = false;
    bool shutting_down = false; // the host's variables may be gone
};

// Never destroyed: a host that exits without unloading the library runs the
// library's static destructors before its detach, and the detach shuts the
// debugger down through this state.
server_state &server = *new server_state;

listener_opener open_port = debug_listener_open;

void event_hook(lua_State *L, lua_Debug *ar);

// Puts the debugger's hook on the events of `mask` (none: off).
void set_hook_mask(int mask) {
    if (mask == server.hook_mask)
        return;
    server.hook_mask = mask;
    vm_guard_set_event_hook(vm_hook_debugger, mask ? event_hook : nullptr, mask);
}

void set_configured(bool configured) {
    if (configured == server.configured)
        return;
    server.configured = configured;
    if (!server.shutting_down && vm.host.cvar_get && vm.host.cvar_register)
        cvar_with_number(configured_variable, configured ? 1.0f : 0.0f);
}

// Whether entries hand their errors to on_error: while the client stops on
// them, and while a loaded script's included code has lines of its own
// (its messages are mapped back to the #include line there).
void sync_error_stops() {
    vm_guard_set_debug_errors((server.session && server.session->stops_on_errors()) || !server.relined.empty());
}

// Ends the session: its hook comes off and the script runs as without a
// debugger.
void drop_session() {
    if (server.session && !server.session->closed())
        server.session->terminate();
    server.session.reset();
    set_hook_mask(0);
    server.gate.forget(vm.L);
    sync_error_stops();
}

// Brings the hook and flags in line with the session after it was served.
// `inside`: a paused script runs on from here (else no script runs).
void sync_session(bool inside = false) {
    Session *s = server.session.get();
    if (s && s->closed()) {
        drop_session();
        return;
    }
    bool attached = s && s->attached();
    set_hook_mask(attached ? server.gate.mask_for(true, s->stepping(), inside, s->breakpoints()) : 0);
    sync_error_stops();
    if (s)
        set_configured(s->configured()); // a new client: 0 until it configures
}

void event_hook(lua_State *L, lua_Debug *ar) {
    if (ar->event == LUA_HOOKCOUNT) [[unlikely]] {
        vm_guard_other_event(L, ar); // a stop landing while the hook is ours alone
        return;
    }
    Session *s = server.session.get();
    if (!s)
        return;
    switch (ar->event) {
    case LUA_HOOKLINE:
        if (s->on_line(L, ar))
            sync_session(true);
        return;
    case LUA_HOOKCALL:
        // A step wants every line: calls change nothing then.
        if (!s->stepping())
            set_hook_mask(server.gate.on_call(L, ar, server.hook_mask, s->breakpoints()));
        return;
    default: // returns
        if (!s->stepping())
            set_hook_mask(server.gate.on_return(L, ar, server.hook_mask, s->breakpoints()));
        return;
    }
}

// The scripts loaded so far, for a session that just attached.
void learn_scripts(Session &session) {
    for (const loaded_script &script : server.scripts)
        session.script_loaded(script.chunk_name, script.path, script.preprocessed, script.relined.get());
}

void close_listener() {
    server.doorway.clear();
    drop_session();
    set_configured(false);
    server.listener.reset();
    server.scripts.clear();
    server.port = 0;
}

void open_listener(uint16_t port) {
    close_listener();
    std::string error;
    server.listener = open_port(port, error);
    if (!server.listener) {
        server.failed_port = port;
        if (vm.host.con_printf)
            vm.host.con_printf("mapscript: debugger cannot listen on 127.0.0.1:%u: %s\n", unsigned{port},
                               error.c_str());
        return;
    }
    const char *token = vm_debug_token();
    server.token = *token ? token : fresh_token();
    if (server.token.empty()) {
        // Without a token anyone on this machine could run code in the server.
        server.listener.reset();
        server.failed_port = port;
        if (vm.host.con_printf)
            vm.host.con_printf("mapscript: debugger cannot listen: no random token (set ms_debug_token)\n");
        return;
    }
    server.failed_port = 0;
    server.port = port;
    if (vm.host.con_printf)
        vm.host.con_printf("mapscript: debugger listening on 127.0.0.1:%u, token %s\n",
                           unsigned{server.listener->port()}, server.token.c_str());
}

} // namespace

void poll() {
    uint16_t port = vm_debug_port();
    if (port == 0) {
        if (server.listener)
            close_listener();
        server.failed_port = 0;
        return;
    }
    if (port != server.port && port != server.failed_port)
        open_listener(port);
    if (!server.listener)
        return;
    for (int accepted = 0; accepted < max_accepts_per_poll; ++accepted) {
        std::unique_ptr<Transport> client = server.listener->accept();
        if (!client)
            break;
        if (!server.session) // one client at a time: while one is attached, a newcomer is closed at once
            server.doorway.admit(std::make_unique<Session>(std::move(client), server.token, learn_scripts));
    }
    if (std::unique_ptr<Session> attached = server.doorway.serve()) {
        server.session = std::move(attached); // served in the doorway this poll already
        sync_session();
        return;
    }
    if (!server.session)
        return;
    server.session->serve(0);
    sync_session();
}

void on_error(lua_State *L) {
    if (server.session) {
        server.session->on_error(L);
        sync_session(true); // a pcall in a function with breakpoints may catch it

    }
    mend_message(L, 1);
}

void mend_message(lua_State *L, int index) {
    if (server.relined.empty() || lua_type(L, index) != LUA_TSTRING)
        return;
    // Every "name:16777300:" of included code gets its #include line back:
    // a message may carry the places of several errors it was made from.
    size_t length = 0;
    const char *text = lua_tolstring(L, index, &length);
    std::string message(text, length);
    bool mended = false;
    for (size_t colon = message.find(':'); colon != std::string::npos; colon = message.find(':', colon + 1)) {
        size_t digits = colon + 1;
        size_t end = digits;
        while (end < message.size() && message[end] >= '0' && message[end] <= '9')
            ++end;
        if (end == digits || end - digits > 10 || end >= message.size() || message[end] != ':')
            continue;
        long line = std::strtol(message.c_str() + digits, nullptr, 10);
        if (line <= virtual_base || line > INT32_MAX)
            continue;
        // The chunk's name runs back from the colon to the start or a blank.
        size_t start = message.find_last_of(" \t\n", colon);
        start = start == std::string::npos ? 0 : start + 1;
        auto script = server.relined.find("@" + message.substr(start, colon - start));
        if (script == server.relined.end())
            continue;
        const LineOrigin *origin = origin_of(script->second->origins, static_cast<int>(line));
        if (!origin)
            continue;
        std::string shown = std::to_string(origin->shown);
        message.replace(digits, end - digits, shown);
        colon = digits + shown.size();
        mended = true;
    }
    if (!mended)
        return;
    lua_pushlstring(L, message.data(), message.size());
    lua_replace(L, index < 0 && index > LUA_REGISTRYINDEX ? index - 1 : index);
}

bool script_loaded(const char *chunk_name, const char *path, const char *source, const char *preprocessed,
                   const char *chunk, size_t size, std::string &relined) {
    server.relined.erase(std::string(chunk_name));
    if (!server.listener) {
        vm_guard_set_debug_errors(server.session && server.session->stops_on_errors());
        return false;
    }
    loaded_script script{chunk_name, path, preprocessed, nullptr};
    auto made = std::make_shared<RelinedScript>();
    if (reline_includes(vm.L, path, source, preprocessed, chunk, size, *made)) {
        relined = made->chunk;
        made->chunk.clear();
        script.relined = made;
        server.relined[script.chunk_name] = made;
    }
    sync_error_stops();
    if (server.session) {
        server.session->script_loaded(script.chunk_name, script.path, script.preprocessed, script.relined.get());
        sync_session(); // its breakpoints may want the hook before its main body runs
    }
    bool replaced = script.relined != nullptr;
    for (loaded_script &known : server.scripts)
        if (known.chunk_name == script.chunk_name) {
            known = std::move(script);
            return replaced;
        }
    server.scripts.push_back(std::move(script));
    return replaced;
}

int shown_line(const char *source, int line) {
    if (line <= virtual_base || server.relined.empty() || !source)
        return line;
    auto script = server.relined.find(std::string_view(source));
    if (script == server.relined.end())
        return line;
    const LineOrigin *origin = origin_of(script->second->origins, line);
    return origin ? origin->shown : line;
}

void script_print(const char *text) {
    if (server.session)
        server.session->output(text);
}

void shutdown() {
    server.shutting_down = true; // the host may have gone before its plug-in
    close_listener();
    server.shutting_down = false;
    server.relined.clear(); // the Lua state and its chunks go too
    vm_guard_set_debug_errors(false);
}

void set_listener_opener(listener_opener open) { open_port = open ? open : debug_listener_open; }

namespace {

const vm_debugger_hooks hooks = {poll, on_error, mend_message, script_loaded, shown_line, script_print, shutdown};

// Handed to the VM during static initialisation, before any export can run.
const bool registered = (vm_set_debugger(&hooks), true);

} // namespace

} // namespace mapscript::debug
