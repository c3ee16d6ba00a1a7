// finding.h - one thing the checker reports, with where it lies.
#pragma once

#include <string>

namespace mscheck {

// An error fails when the line runs (or the level loads); a warning may be
// meant; a note says what the checker could not look at.
enum class severity { warning, error, note };

struct finding {
    severity level;
    std::string file;          // as shown: "scripts/intro.lua"
    int line = 0;              // from 1; 0 when the whole file is meant
    int column = 0;            // from 1, in bytes; 0 when not known
    std::string message;       // "unknown global 'x'; did you mean 'y'?"
    std::string included_from; // " (included from a.lua:2)" or ""
    std::string rule;          // the kind of finding (finding_rules.h)
    std::string suggestion;    // the did-you-mean name, or ""
    int length = 0;            // bytes the suggestion replaces at the column; 0 when none

    // As compilers write it: "file:line:column: error: message (included from ...)".
    std::string text() const;
};

// The text of a severity as compilers write it: "error", "warning", "note".
const char *severity_name(severity level);

} // namespace mscheck
