// game_folder.h - files of the game folder, as the engine's file loader gives
// them to plug-ins.
//
// Paths are relative to the game folder; '\\' counts as '/'. A path that is
// absolute or climbs out of the folder with ".." is refused: plug-ins and
// scripts name files, they never choose where the host reads. So is one that
// a link leads out of the folder (a modification may ship links): every open
// proves where the opened file lies, and a link that stays inside works.
// Refusals for links are reported (see on_refusal); the callers report the
// rest as files they cannot read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace devhost {

class GameFolder {
public:
    explicit GameFolder(std::filesystem::path root);

    const std::filesystem::path &root() const { return root_; }

    // Where a refusal of a link leading out is told ("devhost: refused ...").
    // Unset, refusals are silent.
    void on_refusal(std::function<void(const std::string &message)> report) { report_ = std::move(report); }

    // The full path of a game-folder file, or empty when the name is refused.
    // Only the name is checked: for messages and file watches, never to open.
    std::filesystem::path resolve(std::string_view relative) const;

    // True when a regular file (or, with `folder`, a folder) of that name is
    // inside the game folder.
    bool has(std::string_view relative, bool folder = false) const;

    // The file opened for reading ("rb") or, with create(), made or emptied
    // for writing ("wb"); null when refused or impossible. The caller
    // fcloses it.
    std::FILE *open(std::string_view relative) const;
    std::FILE *create(std::string_view relative) const;

    // Renames a file within one folder of the game folder.
    bool rename(std::string_view from, std::string_view to) const;

    // The whole file in one malloc'd block with a zero byte after its end, or
    // null when it is refused or cannot be read. *length, when given, gets the
    // size without the zero byte. Release with free_file().
    void *load_file(std::string_view relative, int32_t *length) const;
    static void free_file(void *buffer);

private:
    // '\\' read as '/', as the engine's loader reads it.
    static std::string normal_name(std::string_view relative);

    std::filesystem::path root_;
    std::function<void(const std::string &)> report_;
};

} // namespace devhost
