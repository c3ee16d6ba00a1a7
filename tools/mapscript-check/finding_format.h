// finding_format.h - findings written for people and for editors.
//
//   gcc:  one line per finding, "file:line:column: error: message", as
//         compilers write them (editors' error parsers read it).
//   json: one document:
//         {"tool": "mapscript-check", "version": 1,
//          "findings": [{"file": "scripts/a.lua", "line": 3, "column": 7,
//                        "severity": "error" | "warning" | "note",
//                        "message": "...",
//                        "included_from": ["scripts/b.lua:2", ...]}]}
//         line and column are 0 when not known (a file's own fault);
//         included_from lists the #include lines, innermost first.
//   sarif: a SARIF 2.1.0 log of one run, for code-scanning services and
//         editors' SARIF viewers: the driver lists every kind of finding as
//         a rule (finding_rules.h); each result has its rule, its level,
//         its file as a URI relative to the game folder (a base id per
//         folder, given as a file: URI), its line and column in code
//         points (the file is read again to count them; bytes are kept
//         when it no longer reads), the #include lines as related
//         locations, and a did-you-mean as a fix that replaces the name;
//         its invocation says whether every folder could be checked.
#pragma once

#include "finding.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mscheck {

enum class output_format { gcc, json, sarif };

// The formats' names, for usage text: "gcc|json|sarif".
const char *format_names();

// False for a name that is not a format ("gcc", "json", "sarif").
bool format_named(const std::string &name, output_format &format);

std::string gcc_lines(const std::vector<finding> &findings);
std::string json_document(const std::vector<finding> &findings);

// The findings of one checked folder, whose files are named from the same
// spelling of the folder as `folder` (both relative to the current folder
// or both absolute).
struct checked_folder {
    std::filesystem::path folder;
    std::vector<finding> findings;
};

// `completed` is false when a folder could not be checked at all (no
// scripting VM): the log's invocation then says it did not succeed.
std::string sarif_document(const std::vector<checked_folder> &checked, const std::string &tool_version,
                           bool completed = true);

} // namespace mscheck
