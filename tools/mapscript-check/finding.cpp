// finding.cpp - a finding as one line of text.
#include "finding.h"

namespace mscheck {

// Writes a finding as one line of text: its place, the severity word, the message and the include
// trail.
const char *severity_name(severity level) {
    switch (level) {
    case severity::error: return "error";
    case severity::note: return "note";
    case severity::warning: break;
    }
    return "warning";
}

std::string finding::text() const {
    std::string where = file;
    if (line > 0)
        where += ":" + std::to_string(line);
    // A column is dropped when the line is 0, since alone it would read as a line number.
    if (line > 0 && column > 0)
        where += ":" + std::to_string(column);
    return where + ": " + severity_name(level) + ": " + message + included_from;
}

} // namespace mscheck
