// package_set.h - the string packages of the game folder: "GameUI" and the
// current level's package, searched by name.
//
// Call order: BuildPackageSet once on a fresh set (init does this after
// dropping the previous set, which closes its files), then GetString as
// often as texts are wanted. Names of packages and keys are compared
// ignoring letter case. Every failure prints its report on the console and
// leaves the key itself as the text.
#pragma once

#include "string_package.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hudkit {

// The package every panel reads its texts from.
inline constexpr const char *shared_package = "GameUI";

class PackageSet {
public:
    // Loads "GameUI" and the package named after the host's current level.
    void BuildPackageSet();

    // Opens "<game folder>/system/<name>.dat" and reads its directory,
    // printing the load line. A name already in the set does nothing; a file
    // that cannot be opened is reported and not added.
    void LoadPackage(const char *name);

    // The rebuilt files of the set, as a reload of the UI's data asks: each
    // package the set holds or wants ("GameUI" and the level's) is read again
    // whole. One whose bytes are the same stays silently; a new copy that is
    // whole takes its place, with a "Reloading" line; a missing file, one
    // past the budget or one that looks half-written leaves the loaded
    // package in place (and a line says why), so lookups never see a torn
    // file. A package that failed to load before loads now if it can.
    void ReloadPackages();

    // Copies the text of `key` in `package` into `out` (terminated) and
    // returns true. Otherwise reports why, copies the key itself (cut to
    // fit) and returns false. Null `package` or empty `out`: false, nothing
    // written. `out_length`, when given, gets the length of what was copied.
    bool GetString(const char *package, const char *key, std::span<char> out, int *out_length);

    // The level's package name, "" when the host named no level.
    const std::string &level_package() const { return level_package_; }

    // The package of that name (ignoring letter case), or null.
    StringPackage *find(const char *name);

private:
    // What a package that did not load was past, for the line after "Failed".
    enum class Over { none, entries, bytes };
    // Opens "<game folder>/system/<name>.dat" and reads it whole; null (with
    // `why` the words that end its load line) when it cannot be read or is
    // too large.
    std::unique_ptr<StringPackage> read_package(const char *name, size_t most_entries, const char *&why, Over &over);
    static void report_failure(const char *name, const char *why, Over over);
    void reload_package(const char *name);

    // GetString's search and read; false after printing what failed.
    bool read_string(const char *package_name, const char *key, std::span<char> out, int *out_length);

    std::vector<std::unique_ptr<StringPackage>> packages_;
    std::string level_package_;
};

// The level name rule: a name holding ".bsp" anywhere loses its last four
// characters; one that then holds "maps/" or "maps\\" anywhere loses its
// first five. "maps/c1a0.bsp" gives "c1a0".
std::string level_package_name(std::string level_name);

// Whether a package name stays inside the "system" folder: a ".." path
// component would let the level name pick any ".dat" file on the disk.
bool package_name_allowed(const char *name);

} // namespace hudkit
