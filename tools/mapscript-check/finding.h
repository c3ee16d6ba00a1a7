// finding.h - one thing the checker reports, with where it lies.
#pragma once

#include <string>

namespace mscheck {

// An error fails when the line runs (or the level loads); a warning may be
// meant.
enum class severity { warning, error };

struct finding {
    severity level;
    std::string file;          // as shown: "scripts/intro.lua"
    int line = 0;              // from 1; 0 when the whole file is meant
    int column = 0;            // from 1, in bytes; 0 when not known
    std::string message;       // "unknown global 'x'; did you mean 'y'?"
    std::string included_from; // " (included from a.lua:2)" or ""

    // As compilers write it: "file:line:column: error: message (included from ...)".
    std::string text() const;
};

} // namespace mscheck
