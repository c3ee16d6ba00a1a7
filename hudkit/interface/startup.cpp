// startup.cpp - the start-up sequence.
#include "startup.h"

#include "host_calls.h"
#include "resources/font_list.h"

#include "resources/text_lookup.h"
#include "viewport/viewport_themes.h"

#include "vgui/border_layout.h"
#include "vgui/panel.h"

#include <memory>

namespace hudkit {

namespace {

screen_info screen_record{};

void prepare_root_panel() {
    vgui::Panel *root = get_root_panel();
    if (!root) {
        con_print("HUDKIT: the host has no root panel\n");
        return;
    }
    root->setBgColor(0, 0, 0, 0);
    root->setLayout(std::make_unique<vgui::BorderLayout>(0));
}

void read_screen_info() {
    screen_record.size = static_cast<int32_t>(sizeof(screen_info));
    get_screen_info(&screen_record);
}

} // namespace

void init() {
    prepare_root_panel();
    con_print("\n*** Initializing HUDKIT...\n");
    read_screen_info();
    rebuild_packages();
    build_viewport_themes(); // the viewport's construction, first init only

    // The viewport's construction and reset rebuild the fonts; until the
    // viewport exists, init does, so they follow each level's screen width.
    font_list().RebuildFonts();
}

const screen_info &screen() { return screen_record; }

} // namespace hudkit
