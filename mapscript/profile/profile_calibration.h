// profile_calibration.h - what the profiler's own work costs at one call or
// return event, measured so that it can be taken out of the figures.
//
// A loop of calls to an empty function runs on a Lua state of its own,
// with the recorder's hook and without; the difference per event, the
// least of a few runs (another process taking the processor only ever adds
// time), is the cost. It includes Lua's dispatch of the hook. Measured once
// a process, at the first start: some milliseconds.
#pragma once

namespace mapscript::profile {

// Nanoseconds per event; 0 when it could not be measured.
double event_cost_ns();

} // namespace mapscript::profile
