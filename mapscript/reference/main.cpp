// main.cpp - script_reference: writes the script API reference from the
// scripting library's own registration.
//
//   script_reference [--markdown <file>] [--lua <file>]
//
// Exit status 1 when the registration and the descriptions disagree (the
// disagreements are listed) or a file cannot be written, 2 on a usage
// mistake. The build target script_reference_docs rewrites docs/.
#include "reference/script_reference.h"

#include "nw_version.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool write_text(const char *path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        std::fprintf(stderr, "script_reference: cannot write %s\n", path);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv) {
    if (nw_version_requested(argc, argv, "script_reference"))
        return 0;
    const char *markdown_path = nullptr;
    const char *lua_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--markdown") == 0 && i + 1 < argc)
            markdown_path = argv[++i];
        else if (std::strcmp(argv[i], "--lua") == 0 && i + 1 < argc)
            lua_path = argv[++i];
        else {
            std::fputs("usage: script_reference [--markdown <file>] [--lua <file>]\n", stderr);
            return 2;
        }
    }
    std::vector<script_reference::entry> api = script_reference::collect();
    if (api.empty()) {
        std::fputs("script_reference: the script API could not be registered\n", stderr);
        return 1;
    }
    std::vector<std::string> problems = script_reference::problems(api, script_reference::descriptions());
    for (const std::string &problem : problems)
        std::fprintf(stderr, "script_reference: %s\n", problem.c_str());
    if (!problems.empty())
        return 1;
    bool written = (!markdown_path || write_text(markdown_path, script_reference::markdown(api))) &&
                   (!lua_path || write_text(lua_path, script_reference::lua_annotations(api)));
    return written ? 0 : 1;
}
