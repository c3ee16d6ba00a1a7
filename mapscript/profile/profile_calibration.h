// profile_calibration.h - what the profiler's own work costs at one call or
// return event, measured so that it can be taken out of the figures.
//
// The recorder times its rare dear events itself (a function seen the first
// time, a page of its timeline first touched) and takes them out whole;
// the cost of an ordinary one, with Lua's dispatch of the hook and the
// guard's handing on, is measured here: a loop of calls to an empty
// function runs on the VM's state, through the profiler's own hook and
// without, and the difference per event, less the dear events' time, is
// the cost; the least of a few runs (another process taking the
// processor only ever adds time). Measured once a process, at the first
// start: some milliseconds.
//
// Pitfall: it runs a chunk of its own on the state, outside any entry: call
// it where no script runs (the VM's poll), with no profile recording.
#pragma once

struct lua_State;

namespace mapscript::profile {

class recorder;

// How the profiler's hook reaches a recorder: the one it hands events to,
// and the switch of the hook on the state.
struct event_route {
    recorder *&target;
    void (*set_hook)(bool on);
};

// Nanoseconds per ordinary event; 0 when it could not be measured.
double measure_event_cost(lua_State *L, const event_route &route);

} // namespace mapscript::profile
