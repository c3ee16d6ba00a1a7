// finding_format.h - findings written for people and for editors.
//
//   gcc:  one line per finding, "file:line:column: error: message", as
//         compilers write them (editors' error parsers read it).
//   json: one document:
//         {"tool": "mapscript-check", "version": 1,
//          "findings": [{"file": "scripts/a.lua", "line": 3, "column": 7,
//                        "severity": "error" | "warning",
//                        "message": "...",
//                        "included_from": ["scripts/b.lua:2", ...]}]}
//         line and column are 0 when not known (a file's own fault);
//         included_from lists the #include lines, innermost first.
#pragma once

#include "finding.h"

#include <string>
#include <vector>

namespace mscheck {

enum class output_format { gcc, json };

// False for a name that is not a format ("gcc", "json").
bool format_named(const std::string &name, output_format &format);

std::string gcc_lines(const std::vector<finding> &findings);
std::string json_document(const std::vector<finding> &findings);

} // namespace mscheck
