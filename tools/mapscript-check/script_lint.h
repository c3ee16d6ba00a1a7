// script_lint.h - the source-level checks of an (expanded) map script:
// the script API's fields, methods, tables and call forms, kinds inferred
// for locals, unknown globals, and the usual Lua mistakes.
//
// The text is read twice: the first reading learns what the script defines
// (globals, table fields, the kinds of its locals), the second reports.
// A local has a kind only when every value it is given has that kind
// (`local v = vector(1, 2, 3)`, results of API functions and properties),
// so a finding about a local is never a guess about a value it might hold.
//
// Call only on text the Lua compiler accepted; `parsed` is false (and no
// finding is made) when the text holds something this reader does not know.
#pragma once

#include "api_model.h"
#include "finding.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mscheck {

struct lint_context {
    const api_model &api;
    const std::set<std::string> &state_globals;                       // the VM's global table
    const std::map<std::string, std::set<std::string>> &state_tables; // its library tables' keys
    const std::set<std::string> &level_uses;                          // functions a level file names
};

// A position in the linted text.
struct text_position {
    int line = 0;
    int column = 0;
};

struct named_at {
    std::string name;
    text_position at;
};

struct lint_result {
    bool parsed = false;
    std::vector<finding> findings;            // `file` left empty: lines are the text's own
    std::set<std::string> defined_globals;    // globals the script gives a value (functions or not)
    std::vector<named_at> fired_targets;      // string literals that name targets (FireTargets...)
    std::set<std::string> assigned_targetnames; // string literals written to a `targetname` field
};

lint_result lint_script(std::string_view text, const lint_context &context);

} // namespace mscheck
