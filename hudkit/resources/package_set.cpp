// package_set.cpp - building the package set and reading texts from it.
#include "package_set.h"

#include "interface/host_calls.h"
#include "resources/load_budget.h"

#include "os/contained_file.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace hudkit {

namespace {

// The host's level name is taken into a buffer of this size (63 characters).
constexpr size_t level_name_size = 64;
// The longest level package name kept.
constexpr size_t level_package_size = 258;

// Copies `key` into `out`, cut to fit with its terminator. The key may be an
// earlier result that lives in this very buffer.
int copy_key(const char *key, std::span<char> out) {
    // GetString has already turned away an empty `out`, so size() - 1 cannot wrap. With 8 bytes of
    // room, a 10-character key keeps its first 7.
    size_t length = std::min(std::strlen(key), out.size() - 1);
    std::memmove(out.data(), key, length);
    out[length] = '\0';
    return static_cast<int>(length);
}

} // namespace

std::string level_package_name(std::string level_name) {
    // Finding the four-character match proves the name is at least that long, so the subtraction
    // cannot wrap; the same holds for erasing five below.
    if (level_name.find(".bsp") != std::string::npos)
        level_name.resize(level_name.size() - 4);
    if (level_name.find("maps/") != std::string::npos || level_name.find("maps\\") != std::string::npos)
        level_name.erase(0, 5);
    return level_name;
}

// Splits the name at either slash and at the terminator, and refuses a component that is exactly
// two dots. "a/../b" fails at its second slash, where p - part is 2; "a..b" and "..." pass.
// Backslashes count because read_package turns them into forward slashes.
bool package_name_allowed(const char *name) {
    const char *part = name;
    for (const char *p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return false;
            if (*p == '\0')
                return true;
            part = p + 1;
        }
    }
}

// The set keeps ownership: the pointer dies when reload_package puts a new copy in that slot.
StringPackage *PackageSet::find(const char *name) {
    for (const std::unique_ptr<StringPackage> &package : packages_) {
        if (strcasecmp(package->name(), name) == 0)
            return package.get();
    }
    return nullptr;
}

void PackageSet::BuildPackageSet() {
    LoadPackage(shared_package);
    std::string level(get_level_name());
    if (level.size() >= level_name_size)
        level.resize(level_name_size - 1);
    if (level.empty()) {
        con_dprintf("HUDKIT: Couldn't get level name!\n");
        // Cleared so that ReloadPackages does not ask for the package of an earlier level name.
        level_package_.clear();
        return;
    }
    // Stored before the load and kept even if that fails, which lets ReloadPackages try the name
    // again.
    level_package_ = level_package_name(std::move(level));
    if (level_package_.size() > level_package_size)
        level_package_.resize(level_package_size);
    LoadPackage(level_package_.c_str());
}

std::unique_ptr<StringPackage> PackageSet::read_package(const char *name, size_t most_entries, const char *&why,
                                                        Over &over) {
    over = Over::none;
    // Stays null for a refused name too, so both kinds of failure leave through the one check
    // below.
    std::FILE *file = nullptr;
    os::Containment where = os::Containment::bad_name;
    if (package_name_allowed(name)) {
        std::string path = std::string("system/") + name + ".dat";
        std::replace(path.begin(), path.end(), '\\', '/');
        where = os::open_inside(get_game_dir(), path, &file);
    }
    if (!file) {
        // A link out of the game folder is named, so the mod maker sees why.
        why = where == os::Containment::outside ? "Failed (it leads outside the game folder)\n" : "Failed\n";
        return nullptr;
    }
    // The constructor closes the stream, so no path from here on may close it again.
    auto package = std::make_unique<StringPackage>(file, name, most_entries);
    if (package->too_large()) {
        why = "Failed\n";
        over = package->file_too_large() ? Over::bytes : Over::entries;
        return nullptr;
    }
    return package;
}

void PackageSet::report_failure(const char *name, const char *why, Over over) {
    con_print(why);
    if (over == Over::entries)
        report_entries_over(name);
    else if (over == Over::bytes)
        con_printf("HUDKIT: package \"%s\" is past the %llu bytes a package file may hold\n", name,
                   static_cast<unsigned long long>(package_file_most));
}

void PackageSet::LoadPackage(const char *name) {
    if (!name || find(name))
        return;
    con_dprintf("HUDKIT: Loading package \"%s\"... ", name);
    const char *why = nullptr;
    Over over;
    // The entries left are a ceiling for the read: a directory of exactly that many loads, one
    // more makes the package too large.
    std::unique_ptr<StringPackage> package = read_package(name, package_entries_left(), why, over);
    if (!package) {
        report_failure(name, why, over);
        return;
    }
    // Charged only once the package is kept, and by the entries really read, not by the header's
    // count.
    take_package_entries(package->entries().size());
    packages_.push_back(std::move(package));
    con_dprintf("(%u)\n", packages_.back()->header_count());
}

void PackageSet::ReloadPackages() {
    // The names are copied first because reload_package may replace a package or grow packages_,
    // which would invalidate both a loop over it and the name() pointers.
    std::vector<std::string> names;
    auto want = [&names](const char *name) {
        if (std::none_of(names.begin(), names.end(), [name](const auto &n) { return strcasecmp(n.c_str(), name) == 0; }))
            names.emplace_back(name);
    };
    for (const std::unique_ptr<StringPackage> &package : packages_)
        want(package->name());
    want(shared_package);
    if (!level_package_.empty())
        want(level_package_.c_str());
    for (const std::string &name : names)
        reload_package(name.c_str());
}

void PackageSet::reload_package(const char *name) {
    auto old = std::find_if(packages_.begin(), packages_.end(),
                            [name](const auto &package) { return strcasecmp(package->name(), name) == 0; });
    if (old == packages_.end()) {
        LoadPackage(name); // one that failed before
        return;
    }
    const size_t old_entries = (*old)->entries().size();
    const char *why = nullptr;
    Over over;
    // The old copy's entries count as free, since it would be replaced: with 100 left and 300
    // held, the new one may have 400.
    std::unique_ptr<StringPackage> fresh = read_package(name, package_entries_left() + old_entries, why, over);
    // Compared before anything is printed, which keeps an unchanged package silent.
    if (fresh && fresh->bytes() == (*old)->bytes())
        return;
    con_dprintf("HUDKIT: Reloading package \"%s\"... ", name);
    if (!fresh) {
        report_failure(name, why, over);
        con_printf("HUDKIT: package \"%s\" keeps the texts it had\n", name);
        return;
    }
    if (fresh->torn() != PackageTear::none) {
        con_print("Refused\n");
        con_printf("HUDKIT: package \"%s\" looks half-written (%s); it keeps the texts it had\n", name,
                   tear_text(fresh->torn()));
        return;
    }
    // Giving back comes first because take_package_entries stops at the budget. With 100 left, 300
    // old and 350 new entries, this order leaves 50; taking first would stop at the full budget
    // and then free 300.
    give_back_package_entries(old_entries);
    take_package_entries(fresh->entries().size());
    *old = std::move(fresh);
    // `fresh` is empty after the move, so the count is read through the slot.
    con_dprintf("(%u)\n", (*old)->header_count());
}

bool PackageSet::read_string(const char *package_name, const char *key, std::span<char> out, int *out_length) {
    StringPackage *package = find(package_name);
    if (!package) {
        con_dprintf("ERROR: Package \"%s\" not loaded\n", package_name);
        return false;
    }
    const PackageEntry *entry = package->find(key);
    if (!entry) {
        con_dprintf("ERROR: String \"%s\" not found in \"%s\"\n", key, package_name);
        return false;
    }
    // A text too long for `out` is refused, not cut: 10 bytes need room for 11. A refusal leaves
    // `out` untouched, which GetString relies on when `key` lives in that buffer.
    if (!package->read_text(*entry, out)) {
        con_dprintf("ERROR: String \"%s\" has bad extents\n", key);
        return false;
    }
    if (out_length)
        *out_length = entry->length;
    return true;
}

bool PackageSet::GetString(const char *package_name, const char *key, std::span<char> out, int *out_length) {
    if (!package_name || out.empty())
        return false;
    if (!key)
        key = "";
    if (read_string(package_name, key, out, out_length))
        return true;
    // Callers can show `out` even on false; the length reported is that of the key after cutting.
    int length = copy_key(key, out);
    if (out_length)
        *out_length = length;
    return false;
}

} // namespace hudkit
