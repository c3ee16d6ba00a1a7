// profiler.h - the script profiler: where a level's script time goes.
//
// While it records, every script function and every call into the host
// through the script API is measured (calls, inclusive and exclusive time,
// wall and the thread's CPU), per entry into script code and per server
// frame. It rides on the guard's call and return hooks and on the VM's
// entry table (vm_profiler.h); while it does not record, no hook is set and
// an entry tests one flag.
//
// The operator switches it: ms_profile 1 starts it at the VM's next poll
// (the next server frame or script load), ms_profile 0 stops it there and
// writes ms_profile_file's <file>.txt/.json/.svg, or prints the report to
// the console when that is empty. A script cannot set either variable. A
// profile that records when the plug-in unloads is stopped and written to
// the file named at the last poll, without a word: the host may be gone.
//
// Call order: start() needs the VM's Lua state; stop() before it closes
// (the plug-in's shutdown does it). The last profile's figures stay until
// the next start().
//
// Pitfalls: the first start() of a process measures the profiler's own
// cost (some milliseconds). Nesting is the shadow stack's: a coroutine's
// functions count inside the resume that ran them, and what one runs after
// a yield counts to the resume.
#pragma once

#include <string>

namespace mapscript::profile {

struct profile_data;

// False when there is no Lua state, or a profile records already.
bool start();
void stop();
bool recording();

// The report of the running profile (so far) or of the last one; "" when
// there has been none.
std::string report();

// The last or running profile in the viewer's format and as a flame graph; "" when none.
std::string viewer_file();
std::string flame_graph();

// The figures of the running or the last profile, null when none; for
// tests and the outputs (profile_recorder.h). Valid until the next start().
const profile_data *figures();

// Writes <base>.txt, <base>.json and <base>.svg; false with `error` naming
// the file that could not be written.
bool write_files(const std::string &base, std::string &error);

} // namespace mapscript::profile
