// temp_folder.h - a fresh folder under the system's temporary folder for one
// test, removed with everything in it when the test ends, and whole-file
// reads and writes to fill and check it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace os_test {

// A new folder `<prefix>-<random>` under the temporary folder, made by this
// call and no other (creating a folder fails when it exists, so two tests
// racing for one name cannot share it). Portable: the C library's mkdtemp is
// missing on Windows, where these tests run too.
inline std::filesystem::path make_unique_folder(const std::string &prefix) {
    constexpr int attempts = 100; // a clash of two 64-bit names is not expected even once
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int i = 0; i < attempts; ++i) {
        const uint64_t name = (uint64_t{random()} << 32) ^ random();
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(name));
        std::filesystem::path path = base / (prefix + "-" + text);
        std::error_code error;
        if (std::filesystem::create_directory(path, error))
            return path;
        if (error)
            break;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

class TempFolder {
public:
    TempFolder() : path_(make_unique_folder("nightwell-test")) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_text(const std::filesystem::path &file, const std::string &text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string read_text(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace os_test
