// export_list.cpp - reading exports.list for the tests.
#include "export_list.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {
// Reads two line-based text files from the source tree into vectors, keeping file order and
// skipping blank and `#` lines.
const char export_list_path[] = NW_SOURCE_DIR "/gldriver/exports.list";
const char reference_names_path[] = NW_SOURCE_DIR "/gldriver/tests/data/export_names.txt";
} // namespace

// A file that cannot be opened gives an empty list, not an error.
std::vector<ExportLine> read_export_list() {
    std::ifstream in(export_list_path);
    std::vector<ExportLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        ExportLine line;
        if (!(words >> line.name) || line.name[0] == '#')
            continue;
        // A line with only a name keeps an empty role.
        words >> line.role;
        lines.push_back(line);
    }
    return lines;
}

// Reads the file anew on each call; the order of `roles` does not affect the result.
std::vector<std::string> export_names(const std::vector<std::string> &roles) {
    std::vector<std::string> names;
    for (const ExportLine &line : read_export_list())
        if (std::find(roles.begin(), roles.end(), line.role) != roles.end())
            names.push_back(line.name);
    return names;
}

std::vector<std::string> reference_export_names() {
    std::ifstream in(reference_names_path);
    std::vector<std::string> names;
    std::string name;
    // Lines are taken whole, so surrounding spaces would stay in the name.
    while (std::getline(in, name))
        if (!name.empty() && name[0] != '#')
            names.push_back(name);
    return names;
}
