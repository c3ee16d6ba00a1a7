// debug_profile_request.cpp - the "nightwell/profile" request's answer.
#include "debug/debug_profile_request.h"

#include "profile/profiler.h"

namespace mapscript::debug {

profile_answer profile_response(const nlohmann::json &arguments) {
    std::string format = "text";
    if (arguments.is_object() && arguments.contains("format")) {
        if (!arguments["format"].is_string())
            return {false, nullptr, "format must be \"text\", \"viewer\" or \"flame\""};
        format = arguments["format"].get<std::string>();
    }
    if (!mapscript::profile::figures())
        return {false, nullptr, "no profile recorded: \"ms_profile 1\" on the server's console starts one"};
    std::string content;
    if (format == "text")
        content = mapscript::profile::report();
    else if (format == "viewer")
        content = mapscript::profile::viewer_file();
    else if (format == "flame")
        content = mapscript::profile::flame_graph();
    else
        return {false, nullptr, "unknown format \"" + format + "\": \"text\", \"viewer\" or \"flame\""};
    return {true, {{"recording", mapscript::profile::recording()}, {"format", format}, {"content", content}}, {}};
}

} // namespace mapscript::debug
