// main.cpp - mapscript-check: checks a game folder's map scripts, or the
// named script files, without a server.
//
//   mapscript-check [--werror] [--plain-lua] [--format=gcc|json|sarif] <game folder | script.lua>...
//
// Prints one line per finding ("file:line:column: error: ...", the gcc
// format) or one JSON or SARIF document of them all (finding_format.h), and
// exits 1 when there were errors (or warnings with --werror), 2 on a usage
// mistake, else 0. A named file's #include lines are looked up beside it,
// or below the "scripts" folder it lies in; a script's level file is
// maps/<name>.ent beside that folder. With --plain-lua the files are plain
// Lua 5.1 (plain_lua_check.h), a folder's every .lua file below it.
#include "finding_format.h"
#include "plain_lua_check.h"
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

const char *const usage_line =
    "usage: mapscript-check [--werror] [--plain-lua] [--format=FORMAT] <game folder | script.lua>...\n";
const char *const help_text =
    "Checks map scripts without a server: each is compiled, read against the script API\n"
    "and its level file (maps/<name>.ent); a game folder's scripts are all checked.\n"
    "\n"
    "  --format=gcc    one line per finding, file:line:column: error|warning|note: message (default)\n"
    "  --format=json   one JSON document of the findings\n"
    "  --format=sarif  one SARIF 2.1.0 log, for code-scanning services and SARIF viewers\n"
    "  --werror        warnings fail the check too\n"
    "  --plain-lua     the files are plain Lua 5.1 for the stand-alone interpreter: no script API,\n"
    "                  no preprocessor, no level file; a folder's every .lua file is checked\n"
    "  --help          this text; --version the version\n"
    "\n"
    "Exit status: 0 clean, 1 errors (or warnings with --werror), 2 a usage mistake.\n";
const char *const format_option = "--format=";

struct options {
    bool werror = false;
    bool plain = false;
    mscheck::output_format format = mscheck::output_format::gcc;
    std::vector<fs::path> targets;
};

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

// Counts the findings that fail the check.
int failures(const std::vector<mscheck::finding> &findings, bool werror) {
    int count = 0;
    for (const mscheck::finding &found : findings)
        if (found.level == mscheck::severity::error || (werror && found.level == mscheck::severity::warning))
            ++count;
    return count;
}

// Checks `names` below `folder`; false when the scripting VM could not be made.
bool check_scripts(const fs::path &folder, const std::vector<std::string> &names,
                   std::vector<mscheck::finding> &all) {
    mscheck::script_checker checker(folder);
    if (!checker.ready()) {
        std::fprintf(stderr, "mapscript-check: cannot create the scripting VM\n");
        return false;
    }
    for (const std::string &name : names)
        for (const mscheck::finding &found : checker.check(name, (folder / name).generic_string()))
            all.push_back(found);
    return true;
}

// One target's findings and the folder SARIF names its files from: the
// game folder (the scripts folder's parent), or a plain file's own folder.
bool check_target(const fs::path &target, bool plain, mscheck::checked_folder &checked) {
    std::error_code failure;
    bool folder_target = fs::is_directory(target, failure);
    if (plain) {
        checked.folder = folder_target ? target : target.parent_path();
        std::vector<std::string> names = folder_target ? mscheck::lua_files_below(target)
                                                       : std::vector<std::string>{target.filename().generic_string()};
        for (const std::string &name : names) {
            std::vector<mscheck::finding> found =
                mscheck::check_plain_lua(checked.folder / name, (checked.folder / name).generic_string());
            checked.findings.insert(checked.findings.end(), found.begin(), found.end());
        }
        return true;
    }
    if (folder_target) {
        checked.folder = target;
        fs::path scripts = target / "scripts";
        return check_scripts(scripts, mscheck::scripts_of_folder(scripts), checked.findings);
    }
    fs::path folder;
    std::string name;
    split_script_path(target, folder, name);
    checked.folder = folder.parent_path();
    return check_scripts(folder, {name}, checked.findings);
}

// Reads the arguments; false (after printing what to) when the program is
// to end with `status`.
bool parse_arguments(int argc, char **argv, options &opts, int &status) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage_line, stdout);
            std::fputs(help_text, stdout);
            status = exit_clean;
            return false;
        }
        if (std::strcmp(argv[i], "--werror") == 0)
            opts.werror = true;
        else if (std::strcmp(argv[i], "--plain-lua") == 0)
            opts.plain = true;
        else if (std::strncmp(argv[i], format_option, std::strlen(format_option)) == 0) {
            if (!mscheck::format_named(argv[i] + std::strlen(format_option), opts.format)) {
                std::fprintf(stderr, "mapscript-check: no format '%s' (%s)\n", argv[i] + std::strlen(format_option),
                             mscheck::format_names());
                std::fputs(usage_line, stderr);
                status = exit_usage;
                return false;
            }
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "mapscript-check: no option '%s' (--help lists them)\n", argv[i]);
            std::fputs(usage_line, stderr);
            status = exit_usage;
            return false;
        } else
            opts.targets.emplace_back(argv[i]);
    }
    if (opts.targets.empty()) {
        std::fputs(usage_line, stderr);
        status = exit_usage;
        return false;
    }
    return true;
}

std::string formatted(const options &opts, const std::vector<mscheck::checked_folder> &checked, bool completed) {
    if (opts.format == mscheck::output_format::sarif)
        return mscheck::sarif_document(checked, NW_VERSION, completed);
    std::vector<mscheck::finding> all;
    for (const mscheck::checked_folder &c : checked)
        all.insert(all.end(), c.findings.begin(), c.findings.end());
    return opts.format == mscheck::output_format::json ? mscheck::json_document(all) : mscheck::gcc_lines(all);
}

} // namespace

int main(int argc, char **argv) {
    os::stdout_bytes(); // the same bytes on every system
    if (nw_version_requested(argc, argv, "mapscript-check"))
        return exit_clean;
    options opts;
    int status = exit_clean;
    if (!parse_arguments(argc, argv, opts, status))
        return status;
    int errors = 0;
    bool completed = true;
    std::vector<mscheck::checked_folder> checked;
    for (const fs::path &target : opts.targets) {
        mscheck::checked_folder one;
        if (!check_target(target, opts.plain, one)) {
            ++errors;
            completed = false;
        }
        errors += failures(one.findings, opts.werror);
        checked.push_back(std::move(one));
    }
    std::string out = formatted(opts, checked, completed);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return errors > 0 ? exit_findings : exit_clean;
}
