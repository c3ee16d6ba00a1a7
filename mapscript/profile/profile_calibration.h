// profile_calibration.h - what the profiler's own work costs at one call or
// return event, measured so that it can be taken out of the figures.
//
// The recorder times its own work between its two clock reads of an event
// and takes that out itself; what lies outside them (Lua's dispatch of the
// hook, the guard's handing on, the call) is measured here: a loop of calls
// to an empty function runs on a Lua state of its own, with the recorder's
// hook and without, and the difference per event, less the recorder's own
// time, is the cost; the least of a few runs (another process taking the
// processor only ever adds time). Measured once a process, at the first
// start: some milliseconds.
#pragma once

namespace mapscript::profile {

// Nanoseconds per event; 0 when it could not be measured.
double event_cost_ns();

} // namespace mapscript::profile
