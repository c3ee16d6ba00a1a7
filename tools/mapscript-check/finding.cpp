// finding.cpp - a finding as one line of text.
#include "finding.h"

namespace mscheck {

std::string finding::text() const {
    std::string where = file;
    if (line > 0)
        where += ":" + std::to_string(line);
    if (line > 0 && column > 0)
        where += ":" + std::to_string(column);
    return where + (level == severity::error ? ": error: " : ": warning: ") + message + included_from;
}

} // namespace mscheck
