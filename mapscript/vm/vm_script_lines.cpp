// vm_script_lines.cpp - lines of a script before and after preprocessing.
#include "vm/vm_script_lines.h"

namespace {

// The file name between the first two '"' of an #include line.
std::string_view quoted_name(std::string_view line) {
    size_t open = line.find('"');
    if (open == std::string_view::npos)
        return {};
    size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return line.substr(open + 1, close - open - 1);
}

} // namespace

std::string_view script_line(std::string_view text, long number) {
    if (number < 1)
        return {};
    size_t start = 0;
    for (long line = 1; line < number; ++line) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            return {};
        size_t next = end + 1;
        // "\r\n" and "\n\r" end one line, as Lua counts them.
        if (next < text.size() && (text[next] == '\r' || text[next] == '\n') && text[next] != text[end])
            ++next;
        start = next;
    }
    size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view included_at(std::string_view source, std::string_view preprocessed, long number) {
    return included_in_line(script_line(source, number), script_line(preprocessed, number));
}

std::string_view included_in_line(std::string_view source_line, std::string_view preprocessed_line) {
    if (preprocessed_line.empty() || source_line == preprocessed_line)
        return {};
    return quoted_name(source_line);
}
