// game_files.h - a temporary game folder for the resource tests, served to
// the library through the host slots the resources use: get_game_dir,
// get_level_name, load_file, free_file, and parse_token (the dev host's
// tokenizer, as the real host's stand-in).
//
// One GameFiles at a time (the latest constructed); the folder and
// everything in it goes when it is destroyed.
#pragma once

#include "hudkit.h"

#include <filesystem>
#include <string>
#include <string_view>

struct GameFiles {
    GameFiles();
    ~GameFiles();
    GameFiles(const GameFiles &) = delete;
    GameFiles &operator=(const GameFiles &) = delete;

    // Writes a file below the folder, creating its folders.
    void write(const std::string &relative, std::string_view bytes) const;
    // Sets the five slots in `table`.
    void add_slots(hudkit_host_table &table) const;

    std::filesystem::path root;
    std::string root_text;  // get_game_dir's answer
    std::string level;      // get_level_name's answer
    int loads = 0, frees = 0;
};
