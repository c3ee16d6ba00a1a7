// script_checker.h - checks map scripts without a server: each script is
// preprocessed with SERVERDLL defined and compiled; then its text, with
// every included file written out line by line, is read against the script
// API as the plug-in registers it (script_lint.h), and the level file
// maps/<map>.ent beside the scripts folder against the script
// (level_check.h).
//
// The checker runs the scripting library's own code: its Lua state with the
// script API registered exactly as a level gets it, its file hooks for
// #include, and its compile-failure cause. Nothing of a script is run.
//
// Findings read as compilers write them (finding.h):
//   scripts/intro.lua:12:3: error: unknown global 'FireTargetDelayed'; did you mean 'FireTargetsDelayed'?
//   scripts/intro.lua:30:10: warning: unknown global 'helper'
//   scripts/doors.lua:4:1: warning: unknown global 'x' (included from scripts/intro.lua:2)
//   scripts/intro.lua:8:6: error: entity has no field 'helth'; did you mean 'health'?
//   maps/intro.ent:20:5: error: use names 'OnVaultOpend', which the script does not define; did you mean ...
// A read of an unknown global with a close match among the known names is
// an error (a misspelling that fails when the line runs); one without is a
// warning (the script may make the global in ways the text does not show).
// Should the source reader not follow a text the compiler took, the check
// falls back to the global reads of the compiled chunk (lines, no columns).
#pragma once

#include "finding.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mscheck {

class script_checker {
public:
    // `scripts_folder` is where #include names are looked up (a game
    // folder's "scripts" folder). Creates the scripting VM; one checker per
    // process at a time.
    explicit script_checker(std::filesystem::path scripts_folder);
    ~script_checker();
    script_checker(const script_checker &) = delete;
    script_checker &operator=(const script_checker &) = delete;

    // False when the VM could not be created.
    bool ready() const;

    // Checks scripts_folder/name, naming it `shown` in the findings, and
    // for a script directly in the folder, the level file of the same name
    // in the "maps" folder beside it, when there is one.
    std::vector<finding> check(const std::string &name, const std::string &shown);
};

// The scripts the host could load from a game folder's scripts folder, as
// names below it, sorted: every .lua file but those that another script
// includes when it preprocesses (they are checked as part of the scripts that
// include them, with their globals). Preprocesses every file, on a checker
// of its own: call it while no other checker exists.
std::vector<std::string> scripts_of_folder(const std::filesystem::path &scripts_folder);

} // namespace mscheck
