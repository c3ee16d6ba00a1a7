// profile_output.h - the three forms of a recorded profile.
//
//   text_report    the top functions by exclusive time (file:line, calls,
//                  mean and worst), the entries into script code, the worst
//                  server frames and what ran in them, and the figures that
//                  check the sums (functions' time against the frames').
//   viewer_json    the speedscope file format (an evented profile, times in
//                  nanoseconds), which the viewer opens as it is.
//   flame_svg      a flame graph of the call tree, drawn by the kit: width
//                  is inclusive wall time, the root at the bottom; script
//                  functions warm, calls into the host blue, entries and
//                  frames grey.
#pragma once

#include "profile/profile_recorder.h"

#include <cstddef>
#include <string>

namespace mapscript::profile {

// Functions listed in a report unless asked otherwise: the console's and
// an editor's. The report file lists every function (every_row), so a count
// can be looked up whatever the function's share of the time.
constexpr size_t default_report_rows = 25;
constexpr size_t every_row = static_cast<size_t>(-1);

std::string text_report(const profile_data &data, size_t rows = default_report_rows);
std::string viewer_json(const profile_data &data);
std::string flame_svg(const profile_data &data);

} // namespace mapscript::profile
