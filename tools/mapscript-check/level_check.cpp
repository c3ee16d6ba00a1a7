// level_check.cpp - use and target keys against the script and the level.
#include "level_check.h"

#include "finding_rules.h"
#include "known_names.h"
#include "server/level_file.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace mscheck {

namespace {

// The level reader splits lines at '\n' only.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        size_t end = text.find('\n');
        // With no '\n' left, `end` is npos and substr takes all that remains, so "a\nb" gives two
        // lines and a text ending in '\n' gives a last empty one. A '\r' before the break stays in
        // its line.
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return lines;
        text = text.substr(end + 1);
    }
}

// The column of `value` after the key on `line` (1 when it cannot be found).
int value_column(std::string_view line, const std::string &key, const std::string &value) {
    // The value is looked for only past the key's end, so a value that repeats the key's text is
    // not found inside the key. On `"use" "door"` the key is at offset 1, the search starts at 4
    // and finds the value at 7: column 8.
    size_t at = line.find(key);
    at = at == std::string_view::npos ? 0 : line.find(value, at + key.size());
    return at == std::string_view::npos ? 1 : static_cast<int>(at) + 1;
}

// "<shown>:<line>: problem" -> a finding.
finding fault_of(const std::string &fault, const std::string &shown) {
    finding f{severity::error, shown, 0, 0, fault, "", rule::level_file_error, "", 0};
    std::string rest = fault.substr(std::min(fault.size(), shown.size() + 1));
    size_t colon = rest.find(':');
    // With `shown` "m.ent", the fault "m.ent:12: bad key" leaves "12: bad key" in `rest`: the line
    // is 12, and the message starts two past the colon, at "bad key".
    if (fault.compare(0, shown.size(), shown) == 0 && colon != std::string::npos) {
        f.line = std::atoi(rest.substr(0, colon).c_str());
        f.message = rest.substr(std::min(rest.size(), colon + 2));
    }
    return f;
}

} // namespace

// The parameters are moved from before the body runs, so the body must read `text_` and `shown_`.
// `lines` holds views into `text_`.
level_check::level_check(std::string text, std::string shown) : text_(std::move(text)), shown_(std::move(shown)) {
    devhost::LevelParse parsed = devhost::parse_level(text_, shown_);
    faults_ = parsed.errors;
    std::vector<std::string_view> lines = lines_of(text_);
    for (const devhost::LevelEntity &entity : parsed.entities)
        for (const devhost::LevelKey &k : entity.keys) {
            // A line number outside the text gives an empty view, for which value_column answers
            // 1.
            std::string_view line = k.line >= 1 && static_cast<size_t>(k.line) <= lines.size()
                                        ? lines[static_cast<size_t>(k.line) - 1]
                                        : std::string_view();
            keys_.push_back({k.key, k.value, k.line, value_column(line, k.key, k.value)});
            // Targetnames are all gathered here, before check() runs, so a `target` may name an
            // entity that comes later in the file.
            if (k.key == "use")
                names_.uses.insert(k.value);
            else if (k.key == "targetname")
                names_.targetnames.insert(k.value);
        }
}

std::vector<finding> level_check::check(const std::set<std::string> &script_globals,
                                        const std::set<std::string> &script_targetnames) const {
    std::vector<finding> found;
    for (const std::string &fault : faults_)
        found.push_back(fault_of(fault, shown_));
    for (const key_at &k : keys_) {
        // The lookup is exact, but closest_name ignores case: "opendoor" is reported and
        // "openDoor" suggested.
        if (k.key == "use" && !script_globals.count(k.value)) {
            std::string near = closest_name(k.value, script_globals);
            found.push_back({severity::error, shown_, k.line, k.column,
                             "use names '" + k.value + "', which the script does not define" +
                                 (near.empty() ? "" : "; did you mean '" + near + "'?"),
                             "", rule::missing_use_function, near,
                             near.empty() ? 0 : static_cast<int>(k.value.size())});
        } else if (k.key == "target" && !names_.targetnames.count(k.value) && !script_targetnames.count(k.value)) {
            // A name only the script writes is accepted as a target but not suggested, since the
            // search covers the level's names alone.
            std::string near = closest_name(k.value, names_.targetnames);
            found.push_back({severity::warning, shown_, k.line, k.column,
                             "target '" + k.value + "' names no entity of the level" +
                                 (near.empty() ? "" : "; did you mean '" + near + "'?"),
                             "", rule::unknown_target, near,
                             near.empty() ? 0 : static_cast<int>(k.value.size())});
        }
    }
    return found;
}

} // namespace mscheck
