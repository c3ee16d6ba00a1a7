// msgbox_text.h - the "msgbox" command's one text argument put into a
// looked-up text.
//
// The text is never used as a printf format: it comes from a string package
// and the argument from a console line, so a stray conversion must neither
// read an argument that was not given nor change what the line does.
#pragma once

#include <string>

namespace hudkit {

// Longest text a message box is given, in characters.
inline constexpr size_t msgbox_text_limit = 8191;

// `text` with its first "%s" replaced by `argument` and every "%%" turned
// into "%"; any other conversion (a second "%s" too) is copied unchanged.
// The result is cut to msgbox_text_limit characters.
std::string format_msgbox_text(const char *text, const char *argument);

} // namespace hudkit
