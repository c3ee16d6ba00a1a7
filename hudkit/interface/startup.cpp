// startup.cpp - the start-up sequence.
#include "startup.h"

#include "host_calls.h"
#include "reload_command.h"
#include "viewport/viewport.h"

#include "resources/load_budget.h"
#include "resources/text_lookup.h"

#include "vgui/border_layout.h"
#include "vgui/panel.h"

#include <memory>

namespace hudkit {

namespace {

screen_info screen_record{};

vgui::Panel *prepare_root_panel() {
    vgui::Panel *root = get_root_panel();
    if (!root) {
        con_print("HUDKIT: the host has no root panel\n");
        return nullptr;
    }
    root->setBgColor(0, 0, 0, 0);
    root->setLayout(std::make_unique<vgui::BorderLayout>(0));
    return root;
}

// The one viewport: made by the first init over the whole root panel, reset
// by every later one. Without a root panel there is nothing to show it on.
void build_or_reset_viewport(vgui::Panel *root) {
    if (CHudkit_Viewport *view = viewport()) {
        view->reset();
        return;
    }
    if (!root)
        return;
    auto *view = new CHudkit_Viewport(0, 0, root->getWide(), root->getTall()); // lives as long as the library
    view->setParent(root);
    register_reload_command(); // beside the viewport's own commands, once as they are
}

void read_screen_info() {
    screen_record.size = static_cast<int32_t>(sizeof(screen_info));
    get_screen_info(&screen_record);
}

} // namespace

void init() {
    vgui::Panel *root = prepare_root_panel();
    con_print("\n*** Initializing HUDKIT...\n");
    read_screen_info();
    reset_load_budget();
    rebuild_packages();
    build_or_reset_viewport(root);
}

const screen_info &screen() { return screen_record; }

} // namespace hudkit
