// dashboard_menu.h - CHudkitMenu_Dashboard: the window of the wiring puzzle.
//
// Opened by "menu_dashboard <title key> <layout key> <puzzle number>": the
// title and the layout come from the level's string package. The board
// inside answers the game with "vgui_dashboard_response" and fades the
// window out; the close button closes it without an answer.
#pragma once

#include "menus/dashboard_field.h"
#include "panels/window.h"

#include <memory>

namespace hudkit {

class CHudkitMenu_Dashboard : public CHudkit_Window {
public:
    explicit CHudkitMenu_Dashboard(vgui::Panel *parent); // the viewport, as for every window
    ~CHudkitMenu_Dashboard() override;

    void setPuzzle(const char *title_key, const char *layout_key, int id);

    CHudkit_Panel &header() { return *header_panel_; }
    CHudkit_DashBoardField &board() { return *board_; }
    int lastId() const { return last_id_; }

private:
    std::unique_ptr<CHudkit_Panel> header_panel_;
    std::unique_ptr<CHudkit_DashBoardField> board_;
    int last_id_ = 0;
};

// The one dashboard, or null while there is none.
CHudkitMenu_Dashboard *dashboard_menu();

} // namespace hudkit
