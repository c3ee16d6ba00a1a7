// debug_stepping.cpp - where a step of the client's ends.
#include "debug/debug_stepping.h"

extern "C" {
#include <lua.h>
}

namespace mapscript::debug {

int stack_depth(lua_State *L) {
    lua_Debug ar;
    // Doubling then halving: a deep recursion costs a few dozen probes a
    // line instead of one per frame.
    int high = 1;
    while (lua_getstack(L, high, &ar))
        high *= 2;
    int low = high / 2; // lua_getstack(low) succeeded, or low is 0
    while (high - low > 1) {
        int mid = (low + high) / 2;
        if (lua_getstack(L, mid, &ar))
            low = mid;
        else
            high = mid;
    }
    return lua_getstack(L, 0, &ar) ? low + 1 : 0;
}

bool Stepper::ends_at(lua_State *thread, int depth) const {
    switch (mode_) {
    case StepMode::none:
        return false;
    case StepMode::in:
    case StepMode::pause:
        return true;
    case StepMode::over:
        return thread == thread_ && depth <= depth_;
    case StepMode::out:
        return thread == thread_ && depth < depth_;
    }
    return false;
}

} // namespace mapscript::debug
