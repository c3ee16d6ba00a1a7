// prof_exports.cpp - the profiler's C exports over the process's one
// profiler and its clock on the performance counter. Both are
// constant-initialised, so every slot reads 0 from the moment the library
// is mapped, and neither needs tearing down.
#include "corekit.h"
#include "profiler/profiler.h"

namespace {
constinit corekit::ProfClock prof_clock{corekit::performance_counter};
constinit corekit::Profiler profiler{prof_clock};
} // namespace

extern "C" {

void Prof_Init(void) { profiler.init(); }

void Prof_Begin(int32_t slot) { profiler.begin(slot); }

void Prof_End(int32_t slot) { profiler.end(slot); }

double Prof_GetLastMS(int32_t slot) { return profiler.last_ms(slot); }

double Prof_GetAverageMS(int32_t slot) { return profiler.average_ms(slot); }

} // extern "C"
