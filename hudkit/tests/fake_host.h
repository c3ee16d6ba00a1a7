// fake_host.h - a host function table for tests, backed by one FakeHost.
//
// make_table() fills every slot the library calls; the slots record what the
// library did into the current FakeHost (the latest constructed one).
#pragma once

#include "hudkit.h"

#include "vgui/panel.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct FakeHost {
    FakeHost();
    ~FakeHost();

    hudkit_host_table make_table() const;
    // Hands make_table() to the library (create_interface copies it); false
    // when the library refuses it.
    bool connect() const;

    // Runs a registered console command with these words (word 0 is the
    // name); false when no such command was registered.
    bool run(const std::vector<std::string> &words);

    std::string console;                  // everything printed, in order
    int keys_active = 0;                  // host_keys_active's answer
    vgui::Panel root{0, 0, 640, 480};     // get_root_panel's answer
    int width = 640, height = 480;        // for get_screen_info
    int screen_info_calls = 0;
    int32_t screen_info_size_seen = 0;    // the size word the library preset
    float time = 0.0f;                    // get_time's answer
    std::map<std::string, float> cvars;   // get_cvar_float's answers (0 when absent)
    std::vector<std::string> commands;    // names registered, in order
    std::map<std::string, void (*)()> handlers;
    std::vector<std::string> words;       // the running command's words
    std::string client_commands;          // client_cmd texts, in order
    std::string server_commands;          // server_cmd texts, in order
    int mouse_resets = 0;
    int background_paints = 0;
    int last_extents[4] = {0, 0, 0, 0};

    // load_file: '\\' counts as '/'; `files` first, then `folder` when set.
    std::map<std::string, std::string> files;
    std::filesystem::path folder;         // also get_game_dir's answer
    std::string folder_text;
    std::vector<std::string> requested;   // every path asked for, as given
    int blocks_out = 0;                   // load_file blocks not yet freed
};
