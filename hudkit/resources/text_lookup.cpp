// text_lookup.cpp - the package set and the ring of result buffers.
#include "text_lookup.h"

namespace hudkit {

namespace {

PackageSet package_set;

char result_buffers[result_buffer_count][result_buffer_size];
int next_buffer = 0;

// The index moves on before the caller writes, and wraps from 3 to 0, so a fifth call hands out
// the first buffer again and its old text is overwritten.
std::span<char> take_buffer() {
    std::span<char> buffer(result_buffers[next_buffer]);
    next_buffer = (next_buffer + 1) % result_buffer_count;
    return buffer;
}

} // namespace

void rebuild_packages() {
    // The set is replaced in place, so a reference got from packages() still names the current set
    // afterwards.
    package_set = PackageSet{};
    package_set.BuildPackageSet();
}

PackageSet &packages() { return package_set; }

const char *lookup(const char *key) {
    if (!key || !*key)
        return "";
    std::span<char> out = take_buffer();
    package_set.GetString(shared_package, key, out, nullptr);
    return out.data();
}

const char *lookup_level(const char *key) {
    if (!key || !*key)
        return "";
    std::span<char> out = take_buffer();
    const std::string &level = package_set.level_package();
    // Both attempts write to the same buffer, so a fallback still uses up one of the four.
    if (level.empty() || !package_set.GetString(level.c_str(), key, out, nullptr))
        package_set.GetString(shared_package, key, out, nullptr);
    return out.data();
}

} // namespace hudkit
