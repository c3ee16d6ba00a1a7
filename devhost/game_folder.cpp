// game_folder.cpp - the dev host's file loader.
#include "game_folder.h"

#include "os/contained_file.h"

#include <cstdlib>
#include <limits>

namespace devhost {

namespace {
// The name the refusal messages give the folder.
constexpr const char *folder_name = "the game folder";

// The rest of a stream from where it stands, in one malloc'd block with a
// zero byte after it; null when it is larger than a length slot can say.
void *read_rest(std::FILE *file, int32_t *length) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return nullptr;
    long size = std::ftell(file);
    if (size < 0 || size >= std::numeric_limits<int32_t>::max() || std::fseek(file, 0, SEEK_SET) != 0)
        return nullptr;
    auto *buffer = static_cast<char *>(std::malloc(static_cast<size_t>(size) + 1));
    if (!buffer)
        return nullptr;
    if (std::fread(buffer, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
        std::free(buffer);
        return nullptr;
    }
    buffer[size] = '\0';
    if (length)
        *length = static_cast<int32_t>(size);
    return buffer;
}

// True for a file proven inside; a link leading out is reported, as the
// callers can only say that they cannot read the file.
bool allowed(const std::function<void(const std::string &)> &report, os::Containment result,
             const std::string &name) {
    if (result == os::Containment::outside && report)
        report("devhost: refused " + name + ": it " + os::containment_text(result) + " " + folder_name + "\n");
    return result == os::Containment::inside;
}
} // namespace

// Turns a name relative to the root folder into a full path and reads that file whole into memory.
// load_file sends each name through resolve first; an empty path from there means refusal, and
// nothing is opened. The block it returns belongs to the caller, who gives it back through
// free_file.
GameFolder::GameFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::string GameFolder::normal_name(std::string_view relative) {
    std::string name(relative);
    for (char &c : name)
        if (c == '\\')
            c = '/';
    return name;
}

std::filesystem::path GameFolder::resolve(std::string_view relative) const {
    std::string name = normal_name(relative);
    if (!os::contained_name(name))
        return {};
    return root_ / name;
}

bool GameFolder::has(std::string_view relative, bool folder) const {
    std::string name = normal_name(relative);
    return allowed(report_, os::find_inside(root_.string(), name, folder), name);
}

std::FILE *GameFolder::open(std::string_view relative) const {
    std::string name = normal_name(relative);
    std::FILE *file = nullptr;
    return allowed(report_, os::open_inside(root_.string(), name, &file), name) ? file : nullptr;
}

std::FILE *GameFolder::create(std::string_view relative) const {
    std::string name = normal_name(relative);
    std::FILE *file = nullptr;
    return allowed(report_, os::replace_inside(root_.string(), name, &file), name) ? file : nullptr;
}

bool GameFolder::rename(std::string_view from, std::string_view to) const {
    std::string name = normal_name(from);
    return allowed(report_, os::rename_inside(root_.string(), name, normal_name(to)), name);
}

void *GameFolder::load_file(std::string_view relative, int32_t *length) const {
    std::FILE *file = open(relative);
    if (!file)
        return nullptr;
    void *buffer = read_rest(file, length);
    std::fclose(file);
    return buffer;
}

void GameFolder::free_file(void *buffer) { std::free(buffer); }

} // namespace devhost
