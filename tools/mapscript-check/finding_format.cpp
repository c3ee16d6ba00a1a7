// finding_format.cpp - the gcc and json forms of findings.
#include "finding_format.h"

#include <nlohmann/json.hpp>

namespace mscheck {

namespace {

// " (included from a:2) (included from b:3)" -> ["a:2", "b:3"].
nlohmann::json included_list(const std::string &text) {
    nlohmann::json list = nlohmann::json::array();
    const std::string open = " (included from ";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        size_t close = text.find(')', at);
        if (close == std::string::npos)
            break;
        list.push_back(text.substr(at + open.size(), close - at - open.size()));
    }
    return list;
}

} // namespace

bool format_named(const std::string &name, output_format &format) {
    if (name == "gcc")
        format = output_format::gcc;
    else if (name == "json")
        format = output_format::json;
    else
        return false;
    return true;
}

std::string gcc_lines(const std::vector<finding> &findings) {
    std::string text;
    for (const finding &f : findings)
        text += f.text() + "\n";
    return text;
}

std::string json_document(const std::vector<finding> &findings) {
    nlohmann::json list = nlohmann::json::array();
    for (const finding &f : findings)
        list.push_back({{"file", f.file},
                        {"line", f.line},
                        {"column", f.column},
                        {"severity", f.level == severity::error ? "error" : "warning"},
                        {"message", f.message},
                        {"included_from", included_list(f.included_from)}});
    nlohmann::json document{{"tool", "mapscript-check"}, {"version", 1}, {"findings", list}};
    // Bytes that are not UTF-8 (a script's own text in a message) are
    // replaced, not thrown about.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace mscheck
