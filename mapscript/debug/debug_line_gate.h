// debug_line_gate.h - which running functions get line events.
//
// Lua 5.1 has one hook per thread and no hook per function: a line mask
// makes the VM look up every instruction's line in every function. So while
// a client is attached and nothing steps, the debugger only takes call
// events, and a call into a function whose lines hold a breakpoint switches
// line (and return) events on; a call into one that holds none, or a return
// into one, switches them off again. Stepping and a pause want every line
// and get the line mask everywhere.
//
// A coroutine resumed in the middle of a function gets no call event, so a
// call of a function that resumes one (coroutine.resume, a wrapped
// coroutine) switches line events on too; the return into the resumer
// judges again.
//
// Call order: mask_for() whenever the session changed (a request, a pause
// that ended, a poll between frames); on_call() / on_return() from the
// hook. Each returns the mask the debugger's hook is to carry from now on.
//
// Pitfall: the verdict on a function is cached by its address, and the
// cached functions are kept alive in the registry so that no new function
// takes over an address with the old verdict; forget() drops them (the
// session ends). A new set of breakpoints or a script loaded (a new
// generation of Breakpoints) makes every verdict stale.
#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;
struct lua_Debug;

namespace mapscript::debug {

class Breakpoints;

class LineGate {
public:
    // The mask for the session's state: `stepping` (a step or a pause is
    // under way) wants every line; `inside` says a paused script runs on
    // now, possibly inside a function with breakpoints.
    int mask_for(bool attached, bool stepping, bool inside, const Breakpoints &breakpoints) const;

    // From the hook, with the mask in force now.
    int on_call(lua_State *L, lua_Debug *ar, int mask, const Breakpoints &breakpoints);
    int on_return(lua_State *L, lua_Debug *ar, int mask, const Breakpoints &breakpoints);

    // Lets go of the cached functions.
    void forget(lua_State *L);

private:
    enum Verdict : uint8_t { plain, holds_breakpoint, resumes };
    struct Entry {
        const void *function = nullptr;
        uint32_t generation = 0;
        Verdict verdict = plain;
    };

    // Functions judged at once; a miss costs a look at the function's lines.
    static constexpr size_t cache_size = 512;

    Verdict verdict_of(lua_State *L, lua_Debug *ar, const Breakpoints &breakpoints);
    Verdict judge(lua_State *L, const Breakpoints &breakpoints);

    Entry cache_[cache_size];
};

} // namespace mapscript::debug
