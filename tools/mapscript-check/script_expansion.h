// script_expansion.h - a preprocessed script with each included file's
// lines written out in place of its #include line, and where every line
// came from.
//
// The preprocessor joins an included file onto its #include line, so the
// compiled script cannot tell the included file's lines (or columns) apart.
// The expanded text holds the same code, line for line as its files have
// it, so a finding on an expanded line maps straight to a file, a line and
// a column.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mscheck {

struct line_origin {
    std::string file;          // as shown in findings
    int line = 0;              // in that file
    std::string included_from; // " (included from a.lua:2)", innermost first; "" in the script itself
};

struct expanded_script {
    std::string text; // one "\n" per line
    std::vector<line_origin> origins; // by expanded line - 1
};

// Reads the file `name` (below the scripts folder) and preprocesses it;
// false when it cannot be read or does not preprocess.
using include_reader = std::function<bool(const std::string &name, std::string &source, std::string &preprocessed)>;

// Expands `preprocessed` (of `source`, shown as `shown`); included files
// are shown as `prefix` + their name. False when an included file cannot be
// read again or the nesting goes deeper than the preprocessor follows.
bool expand_script(const std::string &source, const std::string &preprocessed, const std::string &shown,
                   const std::string &prefix, const include_reader &read, expanded_script &out);

} // namespace mscheck
