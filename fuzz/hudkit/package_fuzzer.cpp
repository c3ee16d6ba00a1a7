// package_fuzzer.cpp - libFuzzer target for the string package reader. Any
// file must load without reading past its end, and every text read must fit
// the result buffer with its terminator.
#include "resources/string_package.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::FILE *file = size ? fmemopen(const_cast<uint8_t *>(data), size, "rb") : nullptr;
    hudkit::StringPackage package(file, "fuzz");
    // Each kept entry took at least its 8 fixed bytes of the file.
    if (package.entries().size() > size / 8)
        std::abort();
    static char out[8192];
    for (const hudkit::PackageEntry &entry : package.entries()) {
        if (std::memchr(entry.name, '\0', sizeof entry.name) == nullptr || entry.name[0] == '\0')
            std::abort();
        if (package.find(entry.name) == nullptr)
            std::abort();
        if (package.read_text(entry, out) && std::strlen(out) > static_cast<size_t>(entry.length))
            std::abort();
    }
    return 0;
}
