// debug_session.h - one client of the script debugger: the protocol's
// requests answered, its events sent, and the script held while paused.
//
// The client speaks the Debug Adapter Protocol (requests, responses and
// events as JSON objects). A session starts unattached: it answers only
// initialize, attach and disconnect until an attach carries the token the
// server printed; a wrong or missing token gets an error response and the
// session closes. After attach: initialized is sent, breakpoints may be set,
// and configurationDone marks the client ready.
//
// Call order (debug_server.cpp drives it):
//   Session s(std::move(transport), token);
//   s.serve(0)            at every poll, while scripts run;
//   s.on_line(L, ar)      from the line hook (attached only);
//   s.on_error(L)         from an entry's message handler;
//   s.output(text)        for every line the script prints;
//   s.terminate()         when the server stops debugging;
// and drop the session once closed() is true (the hook must come off).
//
// Anyone on the machine may connect, so what one serve() answers is
// bounded (max_messages_per_serve, fewer before attach), and so is what a
// client gets before it attaches: max_messages_before_attach messages in
// all, bodies of max_body_before_attach bytes. Past those it is closed.
//
// Pitfall: on_line and on_error hold the script (and the server's thread)
// until the client continues, steps, disconnects or goes away. A request
// that runs Lua code (evaluate, a breakpoint's condition) runs on the
// paused thread inside a protected call.
#pragma once

#include "debug/debug_breakpoints.h"
#include "debug/debug_inspect.h"
#include "debug/debug_stepping.h"
#include "debug/debug_transport.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

struct lua_State;
struct lua_Debug;

namespace mapscript::debug {

// How long one wait for the client lasts while paused, in milliseconds: the
// loop comes round this often to notice a vanished client.
constexpr int paused_wait_ms = 50;

// Messages (requests, and bodies the transport refused as none) one serve()
// answers once attached. An editor sends a handful at once: a
// setBreakpoints per file that has breakpoints, a few requests at each
// stop. More wait for the next poll, so a client that streams requests
// holds one frame for 16 answers at most.
constexpr int max_messages_per_serve = 16;

// The same before attach: initialize and attach are all an editor sends
// first (and it waits for initialize's answer before it attaches), so a
// stranger gets two answers a poll and the editor loses nothing.
constexpr int max_messages_per_serve_unattached = 2;

// Before attach, in all: initialize, attach and a few an editor may send
// ahead of attach's answer. A client past this is no editor; it is closed
// before its refusals could fill the connection's buffers and make a send
// wait on a peer that never reads.
constexpr int max_messages_before_attach = 8;

// A body before attach: an attach carries the editor's launch configuration,
// a few hundred bytes; 16 KiB leaves room for any, and keeps what a
// stranger makes the server parse a poll to a few such bodies. After attach
// the framing's own bound holds (max_body_bytes).
constexpr std::size_t max_body_before_attach = 16 * 1024;

class Session {
public:
    // `on_attached` runs once the token was accepted, before any later
    // request is served: the server tells the session the scripts loaded so
    // far there (a stranger's session never learns them).
    Session(std::unique_ptr<Transport> transport, std::string token,
            std::function<void(Session &)> on_attached = {});

    // Answers the messages waiting, the first one waited for up to
    // `wait_ms`, at most max_messages_per_serve of them (fewer before
    // attach; the rest stay for the next call). False once the session is
    // closed.
    bool serve(int wait_ms);

    bool attached() const { return attached_; }
    bool configured() const { return configured_; }
    bool closed() const { return closed_; }
    bool stops_on_errors() const { return attached_ && stop_on_errors_; }

    // True when the script stood still here (the client was served).
    bool on_line(lua_State *L, lua_Debug *ar);
    void on_error(lua_State *L);
    void output(const char *text);
    void script_loaded(const std::string &chunk_name, const std::string &path, std::string_view preprocessed,
                       const RelinedScript *relined) {
        breakpoints_.script_loaded(chunk_name, path, preprocessed, relined);
    }

    // Sends terminated and closes.
    void terminate();

private:
    using json = nlohmann::json;

    void dispatch(const json &request);
    void respond(const json &request, bool success, json body = nullptr, const std::string &message = {});
    void event(const char *name, json body = nullptr);
    void send(json message);
    void pause_here(lua_State *L, int base_level, const char *reason, const std::string &text, int breakpoint_id);
    bool breakpoint_stops(lua_State *L, Breakpoint &bp);
    void resume_with(StepMode mode);

    // Request handlers, by command.
    void on_initialize(const json &request);
    void on_attach(const json &request);
    void on_set_breakpoints(const json &request);
    void on_set_exception_breakpoints(const json &request);
    void on_stack_trace(const json &request);
    void on_scopes(const json &request);
    void on_variables(const json &request);
    void on_evaluate(const json &request);
    void on_step(const json &request, StepMode mode);
    void on_pause(const json &request);
    void on_disconnect(const json &request);

    std::unique_ptr<Transport> transport_;
    std::string token_;
    std::function<void(Session &)> on_attached_;
    int before_attach_ = 0; // messages received while not attached
    Breakpoints breakpoints_;
    Inspector inspector_;
    Stepper stepper_;
    int seq_ = 1;
    bool attached_ = false;
    bool configured_ = false;
    bool closed_ = false;
    bool stop_on_errors_ = false;
    bool serving_ = false;  // paused: hooks that fire now are the debugger's own
    bool resumed_ = false;  // the paused loop ends
    int pause_depth_ = 0;   // frames of the paused thread, for steps
};

} // namespace mapscript::debug
