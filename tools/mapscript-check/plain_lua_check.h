// plain_lua_check.h - checks Lua 5.1 files that are not map scripts: a
// mod's tools and the libraries it borrows, written for the stand-alone
// interpreter. No preprocessor, no script API, no level file: the globals a
// file may read without defining them are those of a state with Lua 5.1's
// standard libraries open, and `arg`, which the stand-alone interpreter
// sets. A first line starting with '#' is skipped, as the interpreter skips
// it. The usual Lua mistakes are found as in map scripts (script_lint.h).
//
// Needs no scripting VM: each call makes a bare Lua state of its own, so it
// may run beside a script_checker.
#pragma once

#include "finding.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mscheck {

// Checks `file`, naming it `shown` in the findings.
std::vector<finding> check_plain_lua(const std::filesystem::path &file, const std::string &shown);

// The .lua files below `folder`, as paths from it, sorted.
std::vector<std::string> lua_files_below(const std::filesystem::path &folder);

} // namespace mscheck
