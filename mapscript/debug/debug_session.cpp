// debug_session.cpp - one client of the script debugger.
#include "debug/debug_session.h"

#include "debug/debug_evaluate.h"
#include "debug/debug_framing.h"
#include "debug/debug_profile_request.h"
#include "debug/debug_set_variable.h"
#include "vm/vm_guard.h"

#include <utility>

extern "C" {
#include <lua.h>
}

namespace mapscript::debug {

namespace {

// The script runs on the server's one thread; the protocol wants an id.
constexpr int thread_id = 1;

// The exception filter the client may switch on.
const char *const errors_filter = "errors";

// Equal texts, compared in a time that does not tell how much matched.
bool same_token(const std::string &given, const std::string &expected) {
    if (given.size() != expected.size())
        return false;
    // Differences are gathered with OR and the loop has no early exit, so a mismatch in the first
    // byte costs the same as one in the last. One differing pair leaves diff nonzero for good.
    unsigned char diff = 0;
    for (size_t i = 0; i < given.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return diff == 0;
}

// The integer argument `name`, or `fallback`.
int int_argument(const nlohmann::json &request, const char *name, int fallback) {
    if (!request.contains("arguments") || !request["arguments"].is_object())
        return fallback;
    const nlohmann::json &arguments = request["arguments"];
    if (!arguments.contains(name) || !arguments[name].is_number_integer())
        return fallback;
    return arguments[name].get<int>();
}

// Returns a reference into `request`, or to a static empty object when arguments are missing or
// not an object, so callers can use contains() without a null check. The result must not outlive
// the request.
const nlohmann::json &arguments_of(const nlohmann::json &request) {
    static const nlohmann::json empty = nlohmann::json::object();
    return request.contains("arguments") && request["arguments"].is_object() ? request["arguments"] : empty;
}

// The time a script stands paused is not the script's.
class paused_scope {
public:
    paused_scope() { vm_guard_pause(true); }
    ~paused_scope() { vm_guard_pause(false); }
    paused_scope(const paused_scope &) = delete;
    paused_scope &operator=(const paused_scope &) = delete;
};

} // namespace

Session::Session(std::unique_ptr<Transport> transport, std::string token,
                 std::function<void(Session &)> on_attached)
    : transport_(std::move(transport)), token_(std::move(token)), on_attached_(std::move(on_attached)) {
    transport_->set_numbering([this] { return static_cast<std::int64_t>(seq_++); });
    transport_->set_body_limit(max_body_before_attach);
}

bool Session::serve(int wait_ms) {
    // The bound is read again after each message: an attach in the middle
    // lets the requests behind it through at the attached rate.
    for (int served = 0; !closed_ && served < (attached_ ? max_messages_per_serve : max_messages_per_serve_unattached);
         ++served) {
        // Checked before reading: the transport answers a body that is no
        // request as it reads it.
        if (!attached_ && before_attach_ >= max_messages_before_attach) {
            closed_ = true;
            break;
        }
        nlohmann::json message;
        Receive got = transport_->receive(message, wait_ms);
        if (got == Receive::closed) {
            closed_ = true;
            break;
        }
        if (got == Receive::none)
            break;
        wait_ms = 0; // the rest only as far as it has come
        if (!attached_)
            ++before_attach_;
        if (got == Receive::message && message.is_object() && message.value("type", "") == "request")
            dispatch(message);
        if (serving_ && resumed_)
            break; // the script runs on; later requests wait for the next poll
    }
    return !closed_;
}

// Once closed_ is set nothing more goes out, so code that ends the session has to send its last
// message first. A failed send closes the session too.
void Session::send(json message) {
    message["seq"] = seq_++;
    if (!closed_ && !transport_->send(message))
        closed_ = true;
}

void Session::respond(const json &request, bool success, json body, const std::string &message) {
    json response = {{"type", "response"},
                     {"request_seq", request.value("seq", 0)},
                     {"success", success},
                     {"command", request.value("command", "")}};
    if (!message.empty())
        response["message"] = message;
    if (!body.is_null())
        response["body"] = std::move(body);
    send(std::move(response));
}

void Session::event(const char *name, json body) {
    json message = {{"type", "event"}, {"event", name}};
    if (!body.is_null())
        message["body"] = std::move(body);
    send(std::move(message));
}

void Session::dispatch(const json &request) {
    std::string command = request.contains("command") && request["command"].is_string()
                              ? request["command"].get<std::string>()
                              : std::string();
    if (command == "initialize")
        return on_initialize(request);
    if (command == "attach")
        return on_attach(request);
    if (command == "disconnect")
        return on_disconnect(request);
    if (!attached_)
        return respond(request, false, nullptr, "attach with the token first");
    if (command == "setBreakpoints")
        return on_set_breakpoints(request);
    if (command == "setExceptionBreakpoints")
        return on_set_exception_breakpoints(request);
    if (command == "configurationDone") {
        configured_ = true;
        return respond(request, true);
    }
    if (command == "threads")
        return respond(request, true, {{"threads", json::array({{{"id", thread_id}, {"name", "server"}}})}});
    if (command == "stackTrace")
        return on_stack_trace(request);
    if (command == "scopes")
        return on_scopes(request);
    if (command == "variables")
        return on_variables(request);
    if (command == "evaluate")
        return on_evaluate(request);
    if (command == "setVariable")
        return on_set_variable(request);
    if (command == "exceptionInfo")
        return on_exception_info(request);
    if (command == "continue")
        return on_step(request, StepMode::none);
    if (command == "next")
        return on_step(request, StepMode::over);
    if (command == "stepIn")
        return on_step(request, StepMode::in);
    if (command == "stepOut")
        return on_step(request, StepMode::out);
    if (command == "pause")
        return on_pause(request);
    if (command == profile_command) { // the script profiler's report (debug_profile_request.h)
        profile_answer answer = profile_response(arguments_of(request));
        return respond(request, answer.success, answer.body, answer.message);
    }
    respond(request, false, nullptr, "unknown command \"" + command + "\"");
}

void Session::on_initialize(const json &request) {
    json filters = json::array({{{"filter", errors_filter}, {"label", "Script errors"}, {"default", true}}});
    respond(request, true,
            {{"supportsConfigurationDoneRequest", true},
             {"supportsConditionalBreakpoints", true},
             {"supportsHitConditionalBreakpoints", true},
             {"supportsEvaluateForHovers", true},
             {"supportsSetVariable", true},
             {"supportsExceptionInfoRequest", true},
             {"supportsLogPoints", true},
             {"exceptionBreakpointFilters", filters}});
}

void Session::on_attach(const json &request) {
    const json &arguments = arguments_of(request);
    std::string given =
        arguments.contains("token") && arguments["token"].is_string() ? arguments["token"].get<std::string>() : "";
    if (attached_) {
        respond(request, false, nullptr, "already attached");
        return;
    }
    if (!same_token(given, token_)) {
        respond(request, false, nullptr, "wrong token: use the one the server printed when it started listening");
        closed_ = true;
        return;
    }
    attached_ = true;
    transport_->set_body_limit(max_body_bytes);
    respond(request, true);
    event("initialized");
    if (on_attached_)
        on_attached_(*this);
}

void Session::on_set_breakpoints(const json &request) {
    respond(request, true, {{"breakpoints", breakpoints_.set(arguments_of(request))}});
}

void Session::on_set_exception_breakpoints(const json &request) {
    const json &arguments = arguments_of(request);
    // Each request replaces the whole choice, so a missing or empty filter list switches error
    // stops off.
    stop_on_errors_ = false;
    if (arguments.contains("filters") && arguments["filters"].is_array())
        for (const json &f : arguments["filters"])
            if (f.is_string() && f.get<std::string>() == errors_filter)
                stop_on_errors_ = true;
    respond(request, true);
}

void Session::on_stack_trace(const json &request) {
    if (!inspector_.paused())
        return respond(request, false, nullptr, "the script is not paused");
    respond(request, true, inspector_.stack_trace(arguments_of(request), breakpoints_));
}

void Session::on_scopes(const json &request) {
    // A null body stands for both "not paused" and "no such frame", so one test answers both. A
    // missing frameId becomes -1 rather than 0, which would mean the innermost frame.
    json body = inspector_.paused() ? inspector_.scopes(int_argument(request, "frameId", -1)) : json();
    if (body.is_null())
        return respond(request, false, nullptr, "no such frame");
    respond(request, true, std::move(body));
}

void Session::on_variables(const json &request) {
    json body = inspector_.paused() ? inspector_.variables(int_argument(request, "variablesReference", 0)) : json();
    if (body.is_null())
        return respond(request, false, nullptr, "no such variables reference");
    respond(request, true, std::move(body));
}

void Session::on_evaluate(const json &request) {
    const json &arguments = arguments_of(request);
    if (!arguments.contains("expression") || !arguments["expression"].is_string())
        return respond(request, false, nullptr, "no expression");
    EvaluateResult result =
        evaluate(inspector_, int_argument(request, "frameId", 0), arguments["expression"].get<std::string>());
    if (!result.ok)
        return respond(request, false, nullptr, result.error);
    respond(request, true, std::move(result.body));
}

void Session::on_set_variable(const json &request) {
    if (!inspector_.paused())
        return respond(request, false, nullptr, "the script is not paused");
    SetVariableResult result = set_variable(inspector_, arguments_of(request));
    if (!result.ok)
        return respond(request, false, nullptr, result.error);
    respond(request, true, std::move(result.body));
}

void Session::on_exception_info(const json &request) {
    if (!inspector_.paused() || error_.empty())
        return respond(request, false, nullptr, "not paused on a script error");
    respond(request, true,
            {{"exceptionId", "script error"},
             {"description", error_},
             {"breakMode", "always"},
             {"details", {{"message", error_}, {"typeName", "script error"}}}});
}

void Session::on_step(const json &request, StepMode mode) {
    if (!inspector_.paused())
        return respond(request, false, nullptr, "the script is not paused");
    // Steps are measured from the thread and depth that pause_here() recorded. Continue goes the
    // same way with StepMode::none, which leaves on_line() only breakpoints to look for.
    stepper_.start(mode, inspector_.thread(), pause_depth_);
    // Ends the loop in pause_here(), but only after this request has been answered, so the
    // response precedes any later "stopped" event.
    resumed_ = true;
    respond(request, true, mode == StepMode::none ? json{{"allThreadsContinued", true}} : json());
}

void Session::on_pause(const json &request) {
    // There is no starting point to measure from, hence the null thread and depth 0; on_line()
    // makes the stop when the script next runs. If already paused, the request is just
    // acknowledged.
    if (!inspector_.paused())
        stepper_.start(StepMode::pause, nullptr, 0);
    respond(request, true);
}

void Session::on_disconnect(const json &request) {
    breakpoints_.clear();
    stepper_.clear();
    stop_on_errors_ = false;
    // Releases a script that is paused right now. Breakpoints and stepping were cleared first so
    // that it does not stop again, and closed_ comes last so that the response still goes out.
    resumed_ = true;
    respond(request, true);
    closed_ = true;
}

void Session::terminate() {
    if (attached_)
        event("terminated");
    closed_ = true;
}

void Session::output(const char *text) {
    if (attached_ && !closed_)
        event("output", {{"category", "stdout"}, {"output", std::string(text ? text : "") + "\n"}});
}

bool Session::breakpoint_stops(lua_State *L, Breakpoint &bp) {
    if (!bp.condition.empty()) {
        inspector_.begin(L, 0);
        serving_ = true;
        EvaluateResult result = evaluate(inspector_, 0, bp.condition);
        serving_ = false;
        inspector_.end();
        if (!result.ok || !result.truthy)
            return false; // a condition that fails to run does not stop
    }
    ++bp.hits;
    if (!hit_condition_passes(bp.hit_condition, bp.hits))
        return false;
    if (bp.log_message.empty())
        return true;
    // A logpoint prints and the script runs on.
    inspector_.begin(L, 0);
    serving_ = true;
    std::string text = log_text(inspector_, bp.log_message);
    serving_ = false;
    inspector_.end();
    event("output", {{"category", "console"}, {"output", text + "\n"}});
    return false;
}

// Runs for every script line, so the cheap tests come first. Returns true only after a pause,
// which tells the caller to bring the hook and flags in line with what the client changed
// meanwhile.
bool Session::on_line(lua_State *L, lua_Debug *ar) {
    if (serving_ || closed_ || !attached_)
        return false;
    int line = ar->currentline;
    bool marked = breakpoints_.has_line(line);
    if (stepper_.mode() == StepMode::none && !marked)
        return false;
    // Stepping is checked before breakpoints: a line that ends a step and also has a breakpoint is
    // reported as a step, and the breakpoint's hit count stays as it was.
    if (stepper_.mode() != StepMode::none) {
        int depth = stack_depth(L);
        if (stepper_.ends_at(L, depth)) {
            pause_here(L, 0, stepper_.mode() == StepMode::pause ? "pause" : "step", {}, 0);
            return true;
        }
    }
    if (!marked)
        return false;
    lua_getinfo(L, "S", ar);
    Breakpoint *bp = breakpoints_.find(ar->source, line);
    if (!bp || !breakpoint_stops(L, *bp))
        return false;
    pause_here(L, 0, "breakpoint", {}, bp->id);
    return true;
}

void Session::on_error(lua_State *L) {
    if (serving_ || closed_ || !stops_on_errors())
        return;
    // lua_isstring also accepts numbers, which lua_tostring turns into text in place. Tables, nil
    // and other error values get the fixed text instead.
    const char *message = lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr;
    // Level 0 is the message handler; the error was raised one level up.
    pause_here(L, 1, "exception", message ? message : "(error object is not a string)", 0);
}

void Session::pause_here(lua_State *L, int base_level, const char *reason, const std::string &text,
                         int breakpoint_id) {
    stepper_.clear();
    pause_depth_ = stack_depth(L) - base_level;
    inspector_.begin(L, base_level);
    serving_ = true;
    resumed_ = false;
    json body = {{"reason", reason}, {"threadId", thread_id}, {"allThreadsStopped", true}};
    if (!text.empty()) {
        body["text"] = text;
        body["description"] = "Paused on a script error";
    }
    error_ = std::string(reason) == "exception" ? text : std::string();
    if (breakpoint_id != 0)
        body["hitBreakpointIds"] = json::array({breakpoint_id});
    event("stopped", std::move(body));
    {
        paused_scope paused;
        while (!resumed_ && serve(paused_wait_ms)) {
        }
    }
    inspector_.end();
    error_.clear();
    serving_ = false;
}

} // namespace mapscript::debug
