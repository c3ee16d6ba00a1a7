// game_folder.cpp - the dev host's file loader.
#include "game_folder.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace devhost {

// Turns a name relative to the root folder into a full path and reads that file whole into memory.
// load_file sends each name through resolve first; an empty path from there means refusal, and
// nothing is opened. The block it returns belongs to the caller, who gives it back through
// free_file.
GameFolder::GameFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path GameFolder::resolve(std::string_view relative) const {
    std::string name(relative);
    // Must come before the checks below, so that "..\x" splits into ".." and "x" and is refused
    // like "../x".
    for (char &c : name)
        if (c == '\\')
            c = '/';
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
        return {};
    std::filesystem::path path(name);
    // Compares whole path parts: "a..b" passes, "a/../b" does not.
    for (const auto &part : path)
        if (part == "..")
            return {};
    return root_ / path;
}

void *GameFolder::load_file(std::string_view relative, int32_t *length) const {
    std::filesystem::path path = resolve(relative);
    if (path.empty())
        return nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // ftell gives -1 on failure. INT32_MAX itself is refused too, so the size plus its zero byte
    // still fits in 32 bits.
    if (size < 0 || size >= std::numeric_limits<int32_t>::max()) {
        std::fclose(file);
        return nullptr;
    }
    auto *buffer = static_cast<char *>(std::malloc(static_cast<size_t>(size) + 1));
    if (!buffer) {
        std::fclose(file);
        return nullptr;
    }
    size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    if (got != static_cast<size_t>(size)) {
        std::free(buffer);
        return nullptr;
    }
    buffer[size] = '\0';
    if (length)
        *length = static_cast<int32_t>(size);
    return buffer;
}

void GameFolder::free_file(void *buffer) { std::free(buffer); }

} // namespace devhost
