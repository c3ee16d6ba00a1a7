// debug_profile_request.h - the profiler's report for an attached editor:
// the custom request "nightwell/profile".
//
//   request arguments: {"format": "text" | "viewer" | "flame"} ("text" when
//                      left out)
//   response body:     {"recording": bool, "format": <as asked>,
//                       "content": the text report, the viewer's JSON file
//                       or the flame graph's SVG, as one string}
//
// It reads the profile the operator started (ms_profile): the running one
// so far, else the last. An editor cannot start or stop it, as a script
// cannot. Fails, with a message, when none has been recorded or the format
// is unknown.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace mapscript::debug {

constexpr char profile_command[] = "nightwell/profile";

struct profile_answer {
    bool success;
    nlohmann::json body;
    std::string message;
};

profile_answer profile_response(const nlohmann::json &arguments);

} // namespace mapscript::debug
