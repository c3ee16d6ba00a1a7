// vm_script_lines.h - lines of a script before and after preprocessing.
//
// The preprocessor keeps every line where it was: directive and excluded
// lines become empty, and an included file is joined onto its #include line.
// So an output line that is not empty and differs from its input line was
// put there by an #include.
#pragma once

#include <string_view>

// Line `number` (from 1) of `text`, line breaks counted as Lua counts them;
// empty past the end.
std::string_view script_line(std::string_view text, long number);

// The file name the #include on line `number` of `source` names, when the
// preprocessor put that file's text there; empty otherwise.
std::string_view included_at(std::string_view source, std::string_view preprocessed, long number);

// The same for one line given as it reads in both texts: for a caller that
// walks all lines once (included_at finds its line from the start).
std::string_view included_in_line(std::string_view source_line, std::string_view preprocessed_line);
