// debug_stepping.h - where a step of the client's ends.
//
// Depth is the number of frames on the thread that runs (lua_getstack's
// levels). A step over ends at the next line at the same depth or above on
// the thread it began on (so also in the function that called, once this one
// returned, or in the next function the host calls); a step out at the next
// line above; a step in at the next line anywhere; a pause at the next line
// anywhere too.
#pragma once

struct lua_State;

namespace mapscript::debug {

enum class StepMode { none, in, over, out, pause };

// Frames on L's stack seen from a hook (level 0 is the running function).
int stack_depth(lua_State *L);

class Stepper {
public:
    void start(StepMode mode, lua_State *thread, int depth) {
        mode_ = mode;
        thread_ = thread;
        depth_ = depth;
    }
    void clear() { mode_ = StepMode::none; }
    StepMode mode() const { return mode_; }

    // At a line of `thread` with `depth` frames: true when the step ends
    // there.
    bool ends_at(lua_State *thread, int depth) const;

private:
    StepMode mode_ = StepMode::none;
    lua_State *thread_ = nullptr;
    int depth_ = 0;
};

} // namespace mapscript::debug
