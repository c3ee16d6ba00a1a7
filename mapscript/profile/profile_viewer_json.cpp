// profile_viewer_json.cpp - the profile in the speedscope file format: one
// evented profile whose open and close events are the recorder's timeline.
//
// The format wants every open closed, in order and nested, and times that
// never go back: the recorder's timeline is all three, except where its
// bound cut it; what is open then is closed at the cut.
#include "profile/profile_escape.h"
#include "profile/profile_output.h"

#include <cstdio>
#include <vector>

namespace mapscript::profile {

namespace {

constexpr char schema_address[] = "https://www.speedscope.app/file-format-schema.json";

void append_frames(std::string &out, const profile_data &data) {
    out += "\"shared\":{\"frames\":[";
    for (size_t i = 0; i < data.functions.size(); ++i) {
        const function_stats &f = data.functions[i];
        if (i)
            out += ',';
        out += "{\"name\":\"";
        append_json_string(out, f.name);
        out += '"';
        if (f.kind == function_kind::script) {
            out += ",\"file\":\"";
            append_json_string(out, f.file);
            out += "\",\"line\":" + std::to_string(f.line);
        }
        out += '}';
    }
    out += "]}";
}

void append_event(std::string &out, bool open, int function, int64_t at, bool &first) {
    if (!first)
        out += ',';
    first = false;
    out += open ? "{\"type\":\"O\",\"frame\":" : "{\"type\":\"C\",\"frame\":";
    out += std::to_string(function);
    out += ",\"at\":";
    out += std::to_string(at);
    out += '}';
}

} // namespace

std::string viewer_json(const profile_data &data) {
    std::string out;
    out.reserve(64 + data.events.size() * 40);
    out += "{\"$schema\":\"";
    out += schema_address;
    out += "\",";
    append_frames(out, data);
    int64_t start = data.events.empty() ? 0 : data.events.front().at_ns();
    int64_t end = data.events.empty() ? 0 : data.events.back().at_ns();
    out += ",\"profiles\":[{\"type\":\"evented\",\"name\":\"script profile\",\"unit\":\"nanoseconds\",";
    out += "\"startValue\":" + std::to_string(start) + ",\"endValue\":" + std::to_string(end) + ",\"events\":[";
    std::vector<int> open;
    bool first = true;
    for (const timeline_event &e : data.events) {
        if (e.open()) {
            open.push_back(e.function());
        } else {
            if (open.empty() || open.back() != e.function())
                continue; // cannot happen from the recorder; the file must stay well nested anyway
            open.pop_back();
        }
        append_event(out, e.open(), e.function(), e.at_ns(), first);
    }
    while (!open.empty()) {
        append_event(out, false, open.back(), end, first);
        open.pop_back();
    }
    out += "]}],\"name\":\"script profile\",\"activeProfileIndex\":0,\"exporter\":\"nightwell mapscript\"}\n";
    return out;
}

} // namespace mapscript::profile
