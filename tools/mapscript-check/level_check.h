// level_check.h - a level file (maps/<map>.ent) checked against its
// script: every `use` must name a function the script defines, every
// `target` an entity of the level.
#pragma once

#include "finding.h"

#include <set>
#include <string>
#include <vector>

namespace mscheck {

struct level_names {
    std::set<std::string> uses;        // the functions `use` keys name
    std::set<std::string> targetnames; // the entities' names
};

class level_check {
public:
    // `text` is the level file's, shown as `shown` in findings.
    level_check(std::string text, std::string shown);

    const level_names &names() const { return names_; }

    // The level file's own faults, then its `use` keys that name no global
    // of the script and its `target` keys that name no entity (or no name a
    // script writes into a targetname).
    std::vector<finding> check(const std::set<std::string> &script_globals,
                               const std::set<std::string> &script_targetnames) const;

private:
    struct key_at {
        std::string key, value;
        int line, column;
    };
    std::string text_, shown_;
    std::vector<std::string> faults_; // "<shown>:<line>: problem"
    std::vector<key_at> keys_;
    level_names names_;
};

} // namespace mscheck
