// game_folder.h - files of the game folder, as the engine's file loader gives
// them to plug-ins.
//
// Paths are relative to the game folder; '\\' counts as '/'. A path that is
// absolute or climbs out of the folder with ".." is refused: plug-ins and
// scripts name files, they never choose where the host reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace devhost {

class GameFolder {
public:
    explicit GameFolder(std::filesystem::path root);

    const std::filesystem::path &root() const { return root_; }

    // The full path of a game-folder file, or empty when the name is refused.
    std::filesystem::path resolve(std::string_view relative) const;

    // The whole file in one malloc'd block with a zero byte after its end, or
    // null when it is refused or cannot be read. *length, when given, gets the
    // size without the zero byte. Release with free_file().
    void *load_file(std::string_view relative, int32_t *length) const;
    static void free_file(void *buffer);

private:
    std::filesystem::path root_;
};

} // namespace devhost
