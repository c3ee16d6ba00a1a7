// profile_escape.h - texts of the script (function and file names) made
// safe inside the profile's JSON and SVG files.
#pragma once

#include <string>
#include <string_view>

namespace mapscript::profile {

// A JSON string's contents: quotes, backslashes and control characters
// escaped; bytes that are not UTF-8 become U+FFFD, so the file stays valid
// whatever a script's names hold.
void append_json_string(std::string &out, std::string_view text);

// Text of an XML element or attribute: & < > " escaped, control characters
// and bytes that are not UTF-8 dropped or replaced.
void append_xml_text(std::string &out, std::string_view text);

} // namespace mapscript::profile
