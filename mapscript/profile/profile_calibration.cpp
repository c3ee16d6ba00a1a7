// profile_calibration.cpp - the cost of one event, measured through the
// same hook, the same guard and the same recorder the profile uses.
#include "profile/profile_calibration.h"

#include "profile/profile_recorder.h"

#include "os/perf_counter.h"

#include <algorithm>
#include <cstring>
#include <limits>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace mapscript::profile {

namespace {

// Calls per run: some milliseconds with the hook.
constexpr int calls_per_run = 20000;
constexpr int runs = 5;
// The loop's own call and return, beside two events per call.
constexpr double events_per_run = 2.0 * calls_per_run + 2.0;

const char *const calibration_script =
    "local function empty() end\n"
    "return function(n) for i = 1, n do empty() end end\n";

// Seconds of one run, and of them the recorder's dear events', which it
// takes out itself.
double seconds_of_run(lua_State *L, const event_route &route, bool hooked, double &inside_seconds) {
    recorder scratch(0.0);
    scratch.attach(L);
    if (hooked) {
        route.target = &scratch;
        route.set_hook(true);
    }
    lua_pushvalue(L, -1);
    lua_pushinteger(L, calls_per_run);
    int64_t start = os::perf_counter();
    int status = lua_pcall(L, 1, 0, 0);
    int64_t end = os::perf_counter();
    if (hooked)
        route.set_hook(false);
    scratch.finish();
    route.target = nullptr;
    inside_seconds = static_cast<double>(scratch.data().inside_ns) * 1e-9;
    if (status != 0) {
        lua_pop(L, 1);
        return -1;
    }
    return static_cast<double>(end - start) / static_cast<double>(os::perf_counter_frequency());
}

} // namespace

double measure_event_cost(lua_State *L, const event_route &route) {
    int top = lua_gettop(L);
    double cost = 0;
    if (luaL_loadbuffer(L, calibration_script, std::strlen(calibration_script), "=profiler calibration") == 0 &&
        lua_pcall(L, 0, 1, 0) == 0) {
        double bare = std::numeric_limits<double>::max(), hooked = bare, unused = 0;
        for (int i = 0; i < runs; ++i) {
            bare = std::min(bare, seconds_of_run(L, route, false, unused));
            double inside = 0;
            double run = seconds_of_run(L, route, true, inside);
            hooked = std::min(hooked, run - inside);
        }
        if (bare >= 0 && hooked >= 0)
            cost = std::max(0.0, (hooked - bare) * 1e9 / events_per_run);
    }
    lua_settop(L, top);
    return cost;
}

} // namespace mapscript::profile
