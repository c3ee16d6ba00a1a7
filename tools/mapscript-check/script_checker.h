// script_checker.h - checks map scripts without a server: each script is
// preprocessed with SERVERDLL defined, compiled, and its bytecode searched
// for reads of globals that neither the script API nor the script defines.
//
// The checker runs the scripting library's own code: its Lua state with the
// script API registered exactly as a level gets it, its file hooks for
// #include, and its compile-failure cause. Nothing of a script is run.
//
// Findings read as compilers write them:
//   scripts/intro.lua:12: error: unknown global 'FireTargetDelayed'; did you mean 'FireTargetsDelayed'?
//   scripts/intro.lua:30: warning: unknown global 'helper'
//   scripts/doors.lua:4: warning: unknown global 'x' (included from scripts/intro.lua:2)
// A read with a close match among the known names is an error (a misspelling
// that fails when the line runs); one without is a warning (the script may
// make the global in ways the bytecode does not show).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mscheck {

enum class severity { warning, error };

struct finding {
    severity level;
    std::string text; // "file:line: error: message"
};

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

    // Checks scripts_folder/name, naming it `shown` in the findings.
    std::vector<finding> check(const std::string &name, const std::string &shown);
};

// The scripts the host could load from a game folder's scripts folder, as
// names below it, sorted: every .lua file but those that another script
// includes when it preprocesses (they are checked as part of the scripts that
// include them, with their globals). Preprocesses every file, on a checker
// of its own: call it while no other checker exists.
std::vector<std::string> scripts_of_folder(const std::filesystem::path &scripts_folder);

} // namespace mscheck
