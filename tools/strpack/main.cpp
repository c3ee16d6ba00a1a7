// main.cpp - strpack: compiles string packages for the UI library from
// their text form, and dumps packages back to it.
//
//   strpack compile <source.txt> <package.dat>
//   strpack dump <package.dat> [<source.txt>]     (default: standard output)
//
// The text form is described in package_source.h. A dump lists what the
// library reads of a package and compiles back; a package that compile
// wrote comes back byte for byte. Whatever the text form cannot hold (texts
// the library cannot show, keys it never finds, a directory cut short) is
// left out and named in notes on standard error and in comments at the top
// of the dump.
#include "package_file.h"
#include "package_source.h"
#include "nw_version.h"
#include "os/stdout_bytes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::optional<std::string> read_file(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write_file(const char *path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close(); // a full disk shows when the buffer is written out
    return !out.fail();
}

int compile(const char *source_path, const char *package_path) {
    std::optional<std::string> source = read_file(source_path);
    if (!source) {
        std::fprintf(stderr, "strpack: cannot read %s\n", source_path);
        return 1;
    }
    strpack::SourceContents contents = strpack::parse_source(*source);
    for (const std::string &error : contents.errors)
        std::fprintf(stderr, "%s: %s\n", source_path, error.c_str());
    if (!contents.errors.empty())
        return 1;
    if (!write_file(package_path, strpack::build_package(contents.entries))) {
        std::fprintf(stderr, "strpack: cannot write %s\n", package_path);
        return 1;
    }
    std::printf("strpack: %s: %zu texts\n", package_path, contents.entries.size());
    return 0;
}

int dump(const char *package_path, const char *source_path) {
    std::optional<std::string> bytes = read_file(package_path);
    if (!bytes) {
        std::fprintf(stderr, "strpack: cannot read %s\n", package_path);
        return 1;
    }
    // What the text form cannot hold is said twice: on standard error, and
    // as comments at the top of the dump, which compile skips.
    strpack::PackageContents contents = strpack::read_package(*bytes);
    std::string text;
    if (!contents.notes.empty())
        text += "# strpack dump: the lines below are what the library reads of this package; what they cannot hold:\n";
    for (const std::string &note : contents.notes) {
        std::fprintf(stderr, "%s: note: %s\n", package_path, note.c_str());
        text += "# " + note + "\n";
    }
    text += strpack::format_source(contents.entries);
    if (!source_path) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "strpack: cannot write the dump to standard output\n");
            return 1;
        }
        return 0;
    }
    if (!write_file(source_path, text)) {
        std::fprintf(stderr, "strpack: cannot write %s\n", source_path);
        return 1;
    }
    return 0;
}

int usage() {
    std::fputs("usage: strpack compile <source.txt> <package.dat>\n"
               "       strpack dump <package.dat> [<source.txt>]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    os::stdout_bytes(); // the same bytes on every system
    if (nw_version_requested(argc, argv, "strpack"))
        return 0;
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile" && argc == 4)
        return compile(argv[2], argv[3]);
    if (command == "dump" && (argc == 3 || argc == 4))
        return dump(argv[2], argc == 4 ? argv[3] : nullptr);
    return usage();
}
