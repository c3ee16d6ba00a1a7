// profile_calibration.cpp - the cost of one event, measured on a private
// state with the same recorder the profile uses.
#include "profile/profile_calibration.h"

#include "profile/profile_recorder.h"

#include "os/perf_counter.h"

#include <algorithm>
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

recorder *measuring = nullptr;

void calibration_hook(lua_State *L, lua_Debug *ar) { measuring->on_lua_event(L, ar); }

// Seconds of one run, and of them the recorder's own between its clock
// reads, which it takes out itself.
double seconds_of_run(lua_State *L, bool hooked, double &inside_seconds) {
    recorder scratch(0.0);
    scratch.attach(L);
    if (hooked) {
        measuring = &scratch;
        lua_sethook(L, calibration_hook, LUA_MASKCALL | LUA_MASKRET, 0);
    }
    lua_pushvalue(L, 1);
    lua_pushinteger(L, calls_per_run);
    int64_t start = os::perf_counter();
    int status = lua_pcall(L, 1, 0, 0);
    int64_t end = os::perf_counter();
    lua_sethook(L, nullptr, 0, 0);
    scratch.finish();
    measuring = nullptr;
    inside_seconds = static_cast<double>(scratch.data().inside_ns) * 1e-9;
    if (status != 0)
        return -1;
    return static_cast<double>(end - start) / static_cast<double>(os::perf_counter_frequency());
}

double measure() {
    lua_State *L = luaL_newstate();
    if (!L)
        return 0;
    double cost = 0;
    if (luaL_loadstring(L, calibration_script) == 0 && lua_pcall(L, 0, 1, 0) == 0) {
        double bare = std::numeric_limits<double>::max(), hooked = bare, unused = 0;
        for (int i = 0; i < runs; ++i) {
            bare = std::min(bare, seconds_of_run(L, false, unused));
            double inside = 0;
            double run = seconds_of_run(L, true, inside);
            hooked = std::min(hooked, run - inside);
        }
        if (bare >= 0 && hooked >= 0)
            cost = std::max(0.0, (hooked - bare) * 1e9 / events_per_run);
    }
    lua_close(L);
    return cost;
}

} // namespace

double event_cost_ns() {
    static const double cost = measure();
    return cost;
}

} // namespace mapscript::profile
