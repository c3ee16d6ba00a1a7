// main.cpp - mapscript-check: checks a game folder's map scripts, or the
// named script files, without a server.
//
//   mapscript-check [--werror] [--format=gcc|json] <game folder | script.lua>...
//
// Prints one line per finding ("file:line:column: error: ...", the gcc
// format) or one JSON document of them all (finding_format.h), and exits 1
// when there were errors (or warnings with --werror), 2 on a usage mistake,
// else 0. A named file's #include lines are looked up beside it, or below
// the "scripts" folder it lies in; a script's level file is
// maps/<name>.ent beside that folder.
#include "finding_format.h"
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

const char *const usage = "usage: mapscript-check [--werror] [--format=gcc|json] <game folder | script.lua>...\n";
const char *const format_option = "--format=";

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

// Checks `names` below `folder`; collects the findings and counts errors
// (warnings too with --werror).
void check_scripts(const fs::path &folder, const std::vector<std::string> &names, bool werror, int &errors,
                   std::vector<mscheck::finding> &all) {
    mscheck::script_checker checker(folder);
    if (!checker.ready()) {
        std::fprintf(stderr, "mapscript-check: cannot create the scripting VM\n");
        ++errors;
        return;
    }
    for (const std::string &name : names) {
        std::string shown = (folder / name).generic_string();
        for (const mscheck::finding &found : checker.check(name, shown)) {
            all.push_back(found);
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
    mscheck::output_format format = mscheck::output_format::gcc;
    std::vector<fs::path> targets;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--werror") == 0)
            werror = true;
        else if (std::strncmp(argv[i], format_option, std::strlen(format_option)) == 0) {
            if (!mscheck::format_named(argv[i] + std::strlen(format_option), format)) {
                std::fputs(usage, stderr);
                return exit_usage;
            }
        } else if (argv[i][0] == '-') {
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
    std::vector<mscheck::finding> all;
    for (const fs::path &target : targets) {
        std::error_code failure;
        if (fs::is_directory(target, failure)) {
            fs::path folder = target / "scripts";
            check_scripts(folder, mscheck::scripts_of_folder(folder), werror, errors, all);
            continue;
        }
        fs::path folder;
        std::string name;
        split_script_path(target, folder, name);
        check_scripts(folder, {name}, werror, errors, all);
    }
    std::string out = format == mscheck::output_format::json ? mscheck::json_document(all) : mscheck::gcc_lines(all);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return errors > 0 ? exit_findings : exit_clean;
}
