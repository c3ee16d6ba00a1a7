// main.cpp - mapscript-check: checks a game folder's map scripts, or the
// named script files, without a server.
//
//   mapscript-check [--werror] <game folder | script.lua>...
//
// Prints one line per finding ("file:line: error: ...") and exits 1 when
// there were errors (or warnings with --werror), 2 on a usage mistake, else
// 0. A named file's #include lines are looked up beside it, or below the
// "scripts" folder it lies in.
#include "script_checker.h"
#include "nw_version.h"
#include "os/stdout_bytes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int exit_clean = 0;
constexpr int exit_findings = 1;
constexpr int exit_usage = 2;

const char *const usage = "usage: mapscript-check [--werror] <game folder | script.lua>...\n";

// The scripts folder a named file belongs to and its name below it.
void split_script_path(const fs::path &file, fs::path &folder, std::string &name) {
    fs::path parent = file.parent_path();
    for (fs::path up = parent; !up.empty() && up != up.root_path(); up = up.parent_path())
        if (up.filename() == "scripts") {
            folder = up;
            name = file.lexically_relative(up).generic_string();
            return;
        }
    folder = parent.empty() ? fs::path(".") : parent;
    name = file.filename().generic_string();
}

// Checks `names` below `folder`; counts errors and warnings.
void check_scripts(const fs::path &folder, const std::vector<std::string> &names, bool werror, int &errors) {
    mscheck::script_checker checker(folder);
    if (!checker.ready()) {
        std::fprintf(stderr, "mapscript-check: cannot create the scripting VM\n");
        ++errors;
        return;
    }
    for (const std::string &name : names) {
        std::string shown = (folder / name).generic_string();
        for (const mscheck::finding &found : checker.check(name, shown)) {
            std::printf("%s\n", found.text.c_str());
            if (found.level == mscheck::severity::error || werror)
                ++errors;
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    os::stdout_bytes(); // the same bytes on every system
    if (nw_version_requested(argc, argv, "mapscript-check"))
        return 0;
    bool werror = false;
    std::vector<fs::path> targets;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--werror") == 0)
            werror = true;
        else if (argv[i][0] == '-') {
            std::fputs(usage, stderr);
            return exit_usage;
        } else
            targets.emplace_back(argv[i]);
    }
    if (targets.empty()) {
        std::fputs(usage, stderr);
        return exit_usage;
    }
    int errors = 0;
    for (const fs::path &target : targets) {
        std::error_code failure;
        if (fs::is_directory(target, failure)) {
            fs::path folder = target / "scripts";
            check_scripts(folder, mscheck::scripts_of_folder(folder), werror, errors);
            continue;
        }
        fs::path folder;
        std::string name;
        split_script_path(target, folder, name);
        check_scripts(folder, {name}, werror, errors);
    }
    return errors > 0 ? exit_findings : exit_clean;
}
