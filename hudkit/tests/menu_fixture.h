// menu_fixture.h - the library started as for UiTest, with the sounds it
// plays recorded and a second theme ("green") in the theme file.
#pragma once

#include "ui_fixture.h"

#include "client/token_parser.h"

#include <string>
#include <vector>

class MenuTest : public UiTest {
protected:
    static inline std::vector<std::string> sounds; // names, in order
    static void record_sound(const char *name, float volume) {
        sounds.push_back(volume == 1.0f ? name : std::string(name) + " (volume not 1)");
    }

    void add_host_slots(hudkit_host_table &slots) override {
        sounds.clear();
        slots.play_sound = record_sound;
        slots.parse_token = devhost::parse_token; // for the theme file
        host.files["gfx/vgui/themes.txt"] = "green { PrimaryFontColor \"0 255 0 255\" \"0 128 0 255\" }\n";
        for (const auto &[name, value] : cvars)
            host.cvars[name] = value;
    }

    // Console variables as the host reads them while the menus are built.
    std::vector<std::pair<std::string, float>> cvars;
};
